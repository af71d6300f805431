-- Tables of the prescription database, SQL Server.
-- Text columns are nvarchar, so Chinese text is kept whatever the collation of the database;
-- mzcf-initdb writes the seed literals as N'...' for the same reason.
-- Every table has a key the database fills; tables without one of their own get RID last.
-- One statement per ';' at the end of a line.

-- Prescription lines: one row per drug line, the patient header repeated on each.
CREATE TABLE MZ_CFXX (
    XH          int identity(1,1) primary key,
    MZID        nvarchar(50),
    MZCFH       nvarchar(20),
    MZNAME      nvarchar(50),
    MZSEX       nvarchar(10),
    MZAGEONE    nvarchar(20),
    MZAGETWO    nvarchar(20),
    MZWEIGHT    nvarchar(20),
    MZADDRESS   nvarchar(200),
    MZTEL       nvarchar(50),
    MZDIAGNOSIS nvarchar(200),
    MAINFZH     int,
    SUBFZH      int,
    CFLR        nvarchar(100),
    GG          nvarchar(100),
    YYFS        nvarchar(50),
    ZXPL        nvarchar(50),
    YCJL        float,
    JLDW        nvarchar(20),
    ZYFS        float,
    SL          float,
    SLDW        nvarchar(20),
    LSDJ        float,
    JE          float,
    YPFL        nvarchar(20),
    FZBZ        nvarchar(10),
    MZOffice    nvarchar(50),
    MainDoctor  nvarchar(50),
    Operator    nvarchar(50),
    CreateDate  datetime2(0)
);

-- One summary row per saved prescription.
CREATE TABLE MZ_PatBasInf (
    MZCFH       nvarchar(20),
    MZNAME      nvarchar(50),
    MZSEX       nvarchar(10),
    MZAGEONE    nvarchar(20),
    MZAGETWO    nvarchar(20),
    MZWEIGHT    nvarchar(20),
    MZADDRESS   nvarchar(200),
    MZTEL       nvarchar(50),
    MZDIAGNOSIS nvarchar(200),
    MZOffice    nvarchar(50),
    MainDoctor  nvarchar(50),
    Operator    nvarchar(50),
    CreateDate  datetime2(0),
    SUMJE       float,
    RID         int identity(1,1) primary key
);

-- Scratch rows of the herbal print, three herbs to a row; XH keeps the order rows were written.
CREATE TABLE MZ_CFXX_PRN (
    MZCFH       nvarchar(20),
    MZNAME      nvarchar(50),
    MZSEX       nvarchar(10),
    MZAGEONE    nvarchar(20),
    MZAGETWO    nvarchar(20),
    MZWEIGHT    nvarchar(20),
    MZDIAGNOSIS nvarchar(200),
    MZADDRESS   nvarchar(200),
    MZTEL       nvarchar(50),
    YYFS        nvarchar(50),
    ZXPL        nvarchar(50),
    CreateDate  datetime2(0),
    CFLR1       nvarchar(100),
    YCJL1       nvarchar(50),
    JLDW1       nvarchar(20),
    CFLR2       nvarchar(100),
    YCJL2       nvarchar(50),
    JLDW2       nvarchar(20),
    CFLR3       nvarchar(100),
    YCJL3       nvarchar(50),
    JLDW3       nvarchar(20),
    XH          int identity(1,1) primary key
);

-- Prescription templates: one row per template line.
CREATE TABLE MZ_CFMB (
    MBBH         nvarchar(20),
    MBMC         nvarchar(100),
    PYM          nvarchar(50),
    ZDYM         nvarchar(50),
    HoldOperator nvarchar(50),
    Operator     nvarchar(50),
    SELFLAG      bit default 0,
    MBXH         int identity(1,1) primary key,
    CFLR         nvarchar(100),
    GG           nvarchar(100),
    YYFS         nvarchar(50),
    ZXPL         nvarchar(50),
    JLDW         nvarchar(20),
    SLDW         nvarchar(20),
    YCJL         float,
    ZYFS         float,
    SL           float,
    LSDJ         float,
    JE           float
);

-- Drug catalogue.
CREATE TABLE MZ_MZYF (
    DM   nvarchar(30),
    PYM  nvarchar(50),
    ZDYM nvarchar(50),
    YPMC nvarchar(100),
    YPBM nvarchar(100),
    GG   nvarchar(100),
    JLDW nvarchar(20),
    LSDW nvarchar(20),
    GRDJ float,
    LSDJ float,
    YPFL nvarchar(20),
    RID  int identity(1,1) primary key
);

-- Usage routes.
CREATE TABLE MZ_YYFS (
    DM   nvarchar(30),
    PYM  nvarchar(50),
    YYFS nvarchar(50),
    RID  int identity(1,1) primary key
);

-- Dosing frequencies.
CREATE TABLE MZ_ZXPL (
    DM   nvarchar(30),
    PYM  nvarchar(50),
    ZXPL nvarchar(50),
    RID  int identity(1,1) primary key
);

-- Common diagnoses.
CREATE TABLE MZ_MZCYZD (
    DM   nvarchar(30),
    PYM  nvarchar(50),
    MZZD nvarchar(200),
    RID  int identity(1,1) primary key
);

-- Common addresses.
CREATE TABLE MZ_DZDM (
    DM  nvarchar(30),
    PYM nvarchar(50),
    DZ  nvarchar(200),
    RID int identity(1,1) primary key
);

-- Purchase packings.
CREATE TABLE MZ_BZ (
    代码     nvarchar(30),
    进货包装 nvarchar(50),
    RID      int identity(1,1) primary key
);

-- Retail units.
CREATE TABLE MZ_DW (
    代码     nvarchar(30),
    零售单位 nvarchar(50),
    RID      int identity(1,1) primary key
);

-- Dose units.
CREATE TABLE MZ_JLDW (
    代码     nvarchar(30),
    剂量单位 nvarchar(50),
    RID      int identity(1,1) primary key
);

-- Medical insurance types.
CREATE TABLE MZ_YBLX (
    代码     nvarchar(30),
    医保类型 nvarchar(50),
    RID      int identity(1,1) primary key
);

-- Cooperative medical insurance types.
CREATE TABLE MZ_HLLX (
    代码     nvarchar(30),
    合疗类型 nvarchar(50),
    RID      int identity(1,1) primary key
);

-- Dosage forms.
CREATE TABLE MZ_JX (
    代码 nvarchar(30),
    剂型 nvarchar(50),
    RID  int identity(1,1) primary key
);

-- Drug classes.
CREATE TABLE MZ_YPDL (
    代码     nvarchar(30),
    药品大类 nvarchar(50),
    RID      int identity(1,1) primary key
);

-- Item classes.
CREATE TABLE MZ_XMDL (
    代码     nvarchar(30),
    项目大类 nvarchar(50),
    RID      int identity(1,1) primary key
);

-- Charge items.
CREATE TABLE MZ_SFXM (
    收费代码 nvarchar(30),
    拼音码   nvarchar(50),
    自定义码 nvarchar(50),
    项目大类 nvarchar(50),
    收费项目 nvarchar(100),
    单位     nvarchar(20),
    单价     float,
    使用标志 nvarchar(20),
    医保类型 nvarchar(50),
    合疗类型 nvarchar(50),
    说明1    nvarchar(200),
    说明2    nvarchar(200),
    说明3    nvarchar(200),
    RID      int identity(1,1) primary key
);

-- Departments.
CREATE TABLE MZ_MedOffice (
    DM        nvarchar(30),
    PYM       nvarchar(50),
    ZDYM      nvarchar(50),
    MedOffice nvarchar(50),
    UseFlag   nvarchar(10),
    RID       int identity(1,1) primary key
);

-- Users.
CREATE TABLE MZ_User (
    UserId       nvarchar(30),
    UserName     nvarchar(50),
    Headship     nvarchar(50),
    Distinction  nvarchar(20),
    MedOffice    nvarchar(50),
    MaxNumber    int,
    DocNurseType nvarchar(20),
    UseFlag      nvarchar(10),
    PassWord     nvarchar(128),
    RID          int identity(1,1) primary key
);

-- System parameters, one row per parameter.
CREATE TABLE MZ_System (
    xh        int identity(1,1) primary key,
    Type      nvarchar(100),
    Parameter nvarchar(200),
    Notes     nvarchar(255)
);

-- The site row: the hospital name printed on every prescription.
CREATE TABLE MZ_Register (
    HisName nvarchar(100),
    RID     int identity(1,1) primary key
);

-- Report templates, Base64 text.
CREATE TABLE MZ_SysFrxPath (
    XH         nvarchar(20),
    FrxName    nvarchar(100),
    Frx        nvarchar(max),
    UpdateFlag nvarchar(10),
    UpdateDate datetime2(0),
    Flag       nvarchar(10),
    RID        int identity(1,1) primary key
);

-- The audit trail: who changed what, from which workstation, with the values before and
-- after as text; written in the transaction of the change it records.
CREATE TABLE MZ_CZRZ (
    CZSJ      datetime2(0),
    GZZ       nvarchar(100),
    MedOffice nvarchar(100),
    UserName  nvarchar(100),
    CZLX      nvarchar(100),
    BM        nvarchar(100),
    ZJ        nvarchar(100),
    JZ        nvarchar(max),
    XZ        nvarchar(max),
    RID       int identity(1,1) primary key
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
