#pragma once
// Names of the tables and columns of the prescription database, and the key column the
// database fills in each table. The DDL files in schema/ create exactly these tables.
#include <QList>
#include <QString>
#include <QStringList>

namespace db::schema {

namespace tables {
inline constexpr auto MZ_CFXX = "MZ_CFXX";
inline constexpr auto MZ_PatBasInf = "MZ_PatBasInf";
inline constexpr auto MZ_CFXX_PRN = "MZ_CFXX_PRN";
inline constexpr auto MZ_CFMB = "MZ_CFMB";
inline constexpr auto MZ_MZYF = "MZ_MZYF";
inline constexpr auto MZ_YYFS = "MZ_YYFS";
inline constexpr auto MZ_ZXPL = "MZ_ZXPL";
inline constexpr auto MZ_MZCYZD = "MZ_MZCYZD";
inline constexpr auto MZ_DZDM = "MZ_DZDM";
inline constexpr auto MZ_BZ = "MZ_BZ";
inline constexpr auto MZ_DW = "MZ_DW";
inline constexpr auto MZ_JLDW = "MZ_JLDW";
inline constexpr auto MZ_YBLX = "MZ_YBLX";
inline constexpr auto MZ_HLLX = "MZ_HLLX";
inline constexpr auto MZ_JX = "MZ_JX";
inline constexpr auto MZ_YPDL = "MZ_YPDL";
inline constexpr auto MZ_XMDL = "MZ_XMDL";
inline constexpr auto MZ_SFXM = "MZ_SFXM";
inline constexpr auto MZ_MedOffice = "MZ_MedOffice";
inline constexpr auto MZ_User = "MZ_User";
inline constexpr auto MZ_System = "MZ_System";
inline constexpr auto MZ_Register = "MZ_Register";
inline constexpr auto MZ_SysFrxPath = "MZ_SysFrxPath";
inline constexpr auto MZ_CZRZ = "MZ_CZRZ";  // the audit trail
}  // namespace tables

// One constant per column name; a name used by several tables appears once.
namespace cols {
// Key added to the tables that have no key column of their own.
inline constexpr auto RID = "RID";

// Prescription lines (MZ_CFXX), patient rows (MZ_PatBasInf), herbal print rows (MZ_CFXX_PRN).
inline constexpr auto XH = "XH";
inline constexpr auto MZID = "MZID";
inline constexpr auto MZCFH = "MZCFH";
inline constexpr auto MZNAME = "MZNAME";
inline constexpr auto MZSEX = "MZSEX";
inline constexpr auto MZAGEONE = "MZAGEONE";
inline constexpr auto MZAGETWO = "MZAGETWO";
inline constexpr auto MZWEIGHT = "MZWEIGHT";
inline constexpr auto MZADDRESS = "MZADDRESS";
inline constexpr auto MZTEL = "MZTEL";
inline constexpr auto MZDIAGNOSIS = "MZDIAGNOSIS";
inline constexpr auto MAINFZH = "MAINFZH";
inline constexpr auto SUBFZH = "SUBFZH";
inline constexpr auto CFLR = "CFLR";
inline constexpr auto GG = "GG";
inline constexpr auto YYFS = "YYFS";
inline constexpr auto ZXPL = "ZXPL";
inline constexpr auto YCJL = "YCJL";
inline constexpr auto JLDW = "JLDW";
inline constexpr auto ZYFS = "ZYFS";
inline constexpr auto SL = "SL";
inline constexpr auto SLDW = "SLDW";
inline constexpr auto LSDJ = "LSDJ";
inline constexpr auto JE = "JE";
inline constexpr auto YPFL = "YPFL";
inline constexpr auto FZBZ = "FZBZ";
inline constexpr auto MZOffice = "MZOffice";
inline constexpr auto MainDoctor = "MainDoctor";
inline constexpr auto Operator = "Operator";
inline constexpr auto CreateDate = "CreateDate";
inline constexpr auto SUMJE = "SUMJE";
inline constexpr auto CFLR1 = "CFLR1";
inline constexpr auto YCJL1 = "YCJL1";
inline constexpr auto JLDW1 = "JLDW1";
inline constexpr auto CFLR2 = "CFLR2";
inline constexpr auto YCJL2 = "YCJL2";
inline constexpr auto JLDW2 = "JLDW2";
inline constexpr auto CFLR3 = "CFLR3";
inline constexpr auto YCJL3 = "YCJL3";
inline constexpr auto JLDW3 = "JLDW3";

// Templates (MZ_CFMB).
inline constexpr auto MBBH = "MBBH";
inline constexpr auto MBMC = "MBMC";
inline constexpr auto PYM = "PYM";
inline constexpr auto ZDYM = "ZDYM";
inline constexpr auto HoldOperator = "HoldOperator";
inline constexpr auto SELFLAG = "SELFLAG";
inline constexpr auto MBXH = "MBXH";

// Drug catalogue (MZ_MZYF) and the lookup lists.
inline constexpr auto DM = "DM";
inline constexpr auto YPMC = "YPMC";
inline constexpr auto YPBM = "YPBM";
inline constexpr auto LSDW = "LSDW";
inline constexpr auto GRDJ = "GRDJ";
inline constexpr auto MZZD = "MZZD";
inline constexpr auto DZ = "DZ";

// Two-column dictionaries.
inline constexpr auto 代码 = "代码";
inline constexpr auto 进货包装 = "进货包装";
inline constexpr auto 零售单位 = "零售单位";
inline constexpr auto 剂量单位 = "剂量单位";
inline constexpr auto 医保类型 = "医保类型";
inline constexpr auto 合疗类型 = "合疗类型";
inline constexpr auto 剂型 = "剂型";
inline constexpr auto 药品大类 = "药品大类";
inline constexpr auto 项目大类 = "项目大类";

// Charge items (MZ_SFXM); 项目大类, 医保类型 and 合疗类型 are above.
inline constexpr auto 收费代码 = "收费代码";
inline constexpr auto 拼音码 = "拼音码";
inline constexpr auto 自定义码 = "自定义码";
inline constexpr auto 收费项目 = "收费项目";
inline constexpr auto 单位 = "单位";
inline constexpr auto 单价 = "单价";
inline constexpr auto 使用标志 = "使用标志";
inline constexpr auto 说明1 = "说明1";
inline constexpr auto 说明2 = "说明2";
inline constexpr auto 说明3 = "说明3";

// Departments (MZ_MedOffice) and users (MZ_User).
inline constexpr auto MedOffice = "MedOffice";
inline constexpr auto UseFlag = "UseFlag";
inline constexpr auto UserId = "UserId";
inline constexpr auto UserName = "UserName";
inline constexpr auto Headship = "Headship";
inline constexpr auto Distinction = "Distinction";
inline constexpr auto MaxNumber = "MaxNumber";
inline constexpr auto DocNurseType = "DocNurseType";
inline constexpr auto PassWord = "PassWord";

// System parameters (MZ_System), site row (MZ_Register), report templates (MZ_SysFrxPath).
inline constexpr auto xh = "xh";
inline constexpr auto Type = "Type";
inline constexpr auto Parameter = "Parameter";
inline constexpr auto Notes = "Notes";
inline constexpr auto HisName = "HisName";
inline constexpr auto FrxName = "FrxName";
inline constexpr auto Frx = "Frx";
inline constexpr auto UpdateFlag = "UpdateFlag";
inline constexpr auto UpdateDate = "UpdateDate";
inline constexpr auto Flag = "Flag";
}  // namespace cols

struct TableInfo {
    QString name;
    // Every column in the order of the DDL files, the database-filled key included.
    QStringList columns;
};

// Every table of the database, in the order the DDL files create them.
const QList<TableInfo>& allTables();

// The table named `table` (letter case ignored), or nullptr when there is none.
const TableInfo* findTable(const QString& table);

// The column the database fills as the primary key of `table` (letter case of `table`
// ignored): XH, MBXH, xh or RID; an empty text for a table that is not ours.
QString primaryKeyOf(const QString& table);

}  // namespace db::schema

namespace db {
namespace tables = schema::tables;
namespace cols = schema::cols;
}  // namespace db
