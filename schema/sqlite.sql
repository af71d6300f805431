-- Tables of the prescription database, SQLite.
-- Declared types are TEXT, INTEGER, REAL, BOOLEAN and DATETIME only: the data layer takes
-- each column's type from them. DATETIME values are stored as text 'yyyy-mm-dd hh:mm:ss'.
-- Every table has a key the database fills; tables without one of their own get RID last.
-- One statement per ';' at the end of a line.

-- Prescription lines: one row per drug line, the patient header repeated on each.
CREATE TABLE MZ_CFXX (
    XH          INTEGER PRIMARY KEY AUTOINCREMENT,
    MZID        TEXT,
    MZCFH       TEXT,
    MZNAME      TEXT,
    MZSEX       TEXT,
    MZAGEONE    TEXT,
    MZAGETWO    TEXT,
    MZWEIGHT    TEXT,
    MZADDRESS   TEXT,
    MZTEL       TEXT,
    MZDIAGNOSIS TEXT,
    MAINFZH     INTEGER,
    SUBFZH      INTEGER,
    CFLR        TEXT,
    GG          TEXT,
    YYFS        TEXT,
    ZXPL        TEXT,
    YCJL        REAL,
    JLDW        TEXT,
    ZYFS        REAL,
    SL          REAL,
    SLDW        TEXT,
    LSDJ        REAL,
    JE          REAL,
    YPFL        TEXT,
    FZBZ        TEXT,
    MZOffice    TEXT,
    MainDoctor  TEXT,
    Operator    TEXT,
    CreateDate  DATETIME
);

-- One summary row per saved prescription.
CREATE TABLE MZ_PatBasInf (
    MZCFH       TEXT,
    MZNAME      TEXT,
    MZSEX       TEXT,
    MZAGEONE    TEXT,
    MZAGETWO    TEXT,
    MZWEIGHT    TEXT,
    MZADDRESS   TEXT,
    MZTEL       TEXT,
    MZDIAGNOSIS TEXT,
    MZOffice    TEXT,
    MainDoctor  TEXT,
    Operator    TEXT,
    CreateDate  DATETIME,
    SUMJE       REAL,
    RID         INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Scratch rows of the herbal print, three herbs to a row; XH keeps the order rows were written.
CREATE TABLE MZ_CFXX_PRN (
    MZCFH       TEXT,
    MZNAME      TEXT,
    MZSEX       TEXT,
    MZAGEONE    TEXT,
    MZAGETWO    TEXT,
    MZWEIGHT    TEXT,
    MZDIAGNOSIS TEXT,
    MZADDRESS   TEXT,
    MZTEL       TEXT,
    YYFS        TEXT,
    ZXPL        TEXT,
    CreateDate  DATETIME,
    CFLR1       TEXT,
    YCJL1       TEXT,
    JLDW1       TEXT,
    CFLR2       TEXT,
    YCJL2       TEXT,
    JLDW2       TEXT,
    CFLR3       TEXT,
    YCJL3       TEXT,
    JLDW3       TEXT,
    XH          INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Prescription templates: one row per template line.
CREATE TABLE MZ_CFMB (
    MBBH         TEXT,
    MBMC         TEXT,
    PYM          TEXT,
    ZDYM         TEXT,
    HoldOperator TEXT,
    Operator     TEXT,
    SELFLAG      BOOLEAN DEFAULT 0,
    MBXH         INTEGER PRIMARY KEY AUTOINCREMENT,
    CFLR         TEXT,
    GG           TEXT,
    YYFS         TEXT,
    ZXPL         TEXT,
    JLDW         TEXT,
    SLDW         TEXT,
    YCJL         REAL,
    ZYFS         REAL,
    SL           REAL,
    LSDJ         REAL,
    JE           REAL
);

-- Drug catalogue.
CREATE TABLE MZ_MZYF (
    DM   TEXT,
    PYM  TEXT,
    ZDYM TEXT,
    YPMC TEXT,
    YPBM TEXT,
    GG   TEXT,
    JLDW TEXT,
    LSDW TEXT,
    GRDJ REAL,
    LSDJ REAL,
    YPFL TEXT,
    RID  INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Usage routes.
CREATE TABLE MZ_YYFS (
    DM   TEXT,
    PYM  TEXT,
    YYFS TEXT,
    RID  INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Dosing frequencies.
CREATE TABLE MZ_ZXPL (
    DM   TEXT,
    PYM  TEXT,
    ZXPL TEXT,
    RID  INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Common diagnoses.
CREATE TABLE MZ_MZCYZD (
    DM   TEXT,
    PYM  TEXT,
    MZZD TEXT,
    RID  INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Common addresses.
CREATE TABLE MZ_DZDM (
    DM  TEXT,
    PYM TEXT,
    DZ  TEXT,
    RID INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Purchase packings.
CREATE TABLE MZ_BZ (
    代码     TEXT,
    进货包装 TEXT,
    RID      INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Retail units.
CREATE TABLE MZ_DW (
    代码     TEXT,
    零售单位 TEXT,
    RID      INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Dose units.
CREATE TABLE MZ_JLDW (
    代码     TEXT,
    剂量单位 TEXT,
    RID      INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Medical insurance types.
CREATE TABLE MZ_YBLX (
    代码     TEXT,
    医保类型 TEXT,
    RID      INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Cooperative medical insurance types.
CREATE TABLE MZ_HLLX (
    代码     TEXT,
    合疗类型 TEXT,
    RID      INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Dosage forms.
CREATE TABLE MZ_JX (
    代码 TEXT,
    剂型 TEXT,
    RID  INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Drug classes.
CREATE TABLE MZ_YPDL (
    代码     TEXT,
    药品大类 TEXT,
    RID      INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Item classes.
CREATE TABLE MZ_XMDL (
    代码     TEXT,
    项目大类 TEXT,
    RID      INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Charge items.
CREATE TABLE MZ_SFXM (
    收费代码 TEXT,
    拼音码   TEXT,
    自定义码 TEXT,
    项目大类 TEXT,
    收费项目 TEXT,
    单位     TEXT,
    单价     REAL,
    使用标志 TEXT,
    医保类型 TEXT,
    合疗类型 TEXT,
    说明1    TEXT,
    说明2    TEXT,
    说明3    TEXT,
    RID      INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Departments.
CREATE TABLE MZ_MedOffice (
    DM        TEXT,
    PYM       TEXT,
    ZDYM      TEXT,
    MedOffice TEXT,
    UseFlag   TEXT,
    RID       INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Users.
CREATE TABLE MZ_User (
    UserId       TEXT,
    UserName     TEXT,
    Headship     TEXT,
    Distinction  TEXT,
    MedOffice    TEXT,
    MaxNumber    INTEGER,
    DocNurseType TEXT,
    UseFlag      TEXT,
    PassWord     TEXT,
    RID          INTEGER PRIMARY KEY AUTOINCREMENT
);

-- System parameters, one row per parameter.
CREATE TABLE MZ_System (
    xh        INTEGER PRIMARY KEY AUTOINCREMENT,
    Type      TEXT,
    Parameter TEXT,
    Notes     TEXT
);

-- The site row: the hospital name printed on every prescription.
CREATE TABLE MZ_Register (
    HisName TEXT,
    RID     INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Report templates, Base64 text.
CREATE TABLE MZ_SysFrxPath (
    XH         TEXT,
    FrxName    TEXT,
    Frx        TEXT,
    UpdateFlag TEXT,
    UpdateDate DATETIME,
    Flag       TEXT,
    RID        INTEGER PRIMARY KEY AUTOINCREMENT
);

-- The audit trail: who changed what, from which workstation, with the values before and
-- after as text; written in the transaction of the change it records.
CREATE TABLE MZ_CZRZ (
    CZSJ      DATETIME,
    GZZ       TEXT,
    MedOffice TEXT,
    UserName  TEXT,
    CZLX      TEXT,
    BM        TEXT,
    ZJ        TEXT,
    JZ        TEXT,
    XZ        TEXT,
    RID       INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Indexes for the statements that run on the large tables: prescription number,
-- time of saving, patient name, template number.
CREATE INDEX IX_MZ_CFXX_MZCFH ON MZ_CFXX (MZCFH);
CREATE INDEX IX_MZ_CFXX_CreateDate ON MZ_CFXX (CreateDate);
CREATE INDEX IX_MZ_CFXX_MZNAME ON MZ_CFXX (MZNAME);
CREATE INDEX IX_MZ_PatBasInf_MZCFH ON MZ_PatBasInf (MZCFH);
CREATE INDEX IX_MZ_CFMB_MBBH ON MZ_CFMB (MBBH);
CREATE INDEX IX_MZ_CZRZ_UserName_CZSJ ON MZ_CZRZ (UserName, CZSJ);
CREATE INDEX IX_MZ_CZRZ_CZSJ ON MZ_CZRZ (CZSJ);
