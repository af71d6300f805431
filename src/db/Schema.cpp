/*
 * Describes each table of the database as a name plus its columns in order, builds that list once,
 * and answers lookups on it. allTables holds the list, findTable searches it with letter case
 * ignored, and primaryKeyOf goes through findTable so that it can then compare the stored spelling
 * exactly.
 */
#include "db/Schema.h"

#include <utility>

namespace db::schema {

namespace {

// The shared patient header of prescription lines, patient rows and herbal print rows.
const QStringList kHeader = {"MZNAME",   "MZSEX",     "MZAGEONE", "MZAGETWO",
                             "MZWEIGHT", "MZADDRESS", "MZTEL",    "MZDIAGNOSIS"};

QList<TableInfo> buildTables() {
    QList<TableInfo> t;
    // 30 columns: the key XH, then MZID and MZCFH, the eight shared patient columns, and 19 line
    // columns.
    t.append({tables::MZ_CFXX, QStringList{"XH", "MZID", "MZCFH"} + kHeader +
                                   QStringList{"MAINFZH", "SUBFZH", "CFLR", "GG", "YYFS", "ZXPL", "YCJL",
                                               "JLDW", "ZYFS", "SL", "SLDW", "LSDJ", "JE", "YPFL", "FZBZ",
                                               "MZOffice", "MainDoctor", "Operator", "CreateDate"}});
    t.append({tables::MZ_PatBasInf,
              QStringList{"MZCFH"} + kHeader +
                  QStringList{"MZOffice", "MainDoctor", "Operator", "CreateDate", "SUMJE", "RID"}});
    // The patient columns are written out here instead of using kHeader because in this table
    // MZDIAGNOSIS comes before MZADDRESS and MZTEL; the key XH is the last column.
    t.append({tables::MZ_CFXX_PRN,
              {"MZCFH", "MZNAME", "MZSEX", "MZAGEONE",   "MZAGETWO", "MZWEIGHT", "MZDIAGNOSIS", "MZADDRESS",
               "MZTEL", "YYFS",   "ZXPL",  "CreateDate", "CFLR1",    "YCJL1",    "JLDW1",       "CFLR2",
               "YCJL2", "JLDW2",  "CFLR3", "YCJL3",      "JLDW3",    "XH"}});
    // The key MBXH sits in the middle of this list, so code must not take the first or last column
    // of a table as its key.
    t.append({tables::MZ_CFMB,
              {"MBBH", "MBMC", "PYM", "ZDYM", "HoldOperator", "Operator", "SELFLAG", "MBXH", "CFLR", "GG",
               "YYFS", "ZXPL", "JLDW", "SLDW", "YCJL", "ZYFS", "SL", "LSDJ", "JE"}});
    t.append({tables::MZ_MZYF,
              {"DM", "PYM", "ZDYM", "YPMC", "YPBM", "GG", "JLDW", "LSDW", "GRDJ", "LSDJ", "YPFL", "RID"}});
    t.append({tables::MZ_YYFS, {"DM", "PYM", "YYFS", "RID"}});
    t.append({tables::MZ_ZXPL, {"DM", "PYM", "ZXPL", "RID"}});
    t.append({tables::MZ_MZCYZD, {"DM", "PYM", "MZZD", "RID"}});
    t.append({tables::MZ_DZDM, {"DM", "PYM", "DZ", "RID"}});
    // Eight tables share one layout (the code column, one word column, RID), so they are listed as
    // pairs and built in the loop below.
    const QList<std::pair<const char*, const char*>> dictionaries = {
        {tables::MZ_BZ, cols::进货包装},   {tables::MZ_DW, cols::零售单位},
        {tables::MZ_JLDW, cols::剂量单位}, {tables::MZ_YBLX, cols::医保类型},
        {tables::MZ_HLLX, cols::合疗类型}, {tables::MZ_JX, cols::剂型},
        {tables::MZ_YPDL, cols::药品大类}, {tables::MZ_XMDL, cols::项目大类}};
    // For example the pair for MZ_BZ becomes the columns {代码, 进货包装, RID}.
    for (const auto& [table, word] : dictionaries) t.append({table, {cols::代码, word, cols::RID}});
    t.append({tables::MZ_SFXM,
              {"收费代码", "拼音码", "自定义码", "项目大类", "收费项目", "单位", "单价", "使用标志",
               "医保类型", "合疗类型", "说明1", "说明2", "说明3", "RID"}});
    t.append({tables::MZ_MedOffice, {"DM", "PYM", "ZDYM", "MedOffice", "UseFlag", "RID"}});
    t.append({tables::MZ_User,
              {"UserId", "UserName", "Headship", "Distinction", "MedOffice", "MaxNumber", "DocNurseType",
               "UseFlag", "PassWord", "RID"}});
    // MZ_System has no RID; its key is the lower-case xh.
    t.append({tables::MZ_System, {"xh", "Type", "Parameter", "Notes"}});
    t.append({tables::MZ_Register, {"HisName", "RID"}});
    t.append({tables::MZ_SysFrxPath, {"XH", "FrxName", "Frx", "UpdateFlag", "UpdateDate", "Flag", "RID"}});
    t.append({tables::MZ_CZRZ, {"CZSJ", "GZZ", "MedOffice", "UserName", "CZLX", "BM", "ZJ", "JZ", "XZ", "RID"}});
    return t;
}

}  // namespace

const QList<TableInfo>& allTables() {
    // Built on the first call only; a function-local static is initialized once even with
    // concurrent callers, and the reference and pointers into it stay valid for the rest of the
    // program.
    static const QList<TableInfo> tables = buildTables();
    return tables;
}

const TableInfo* findTable(const QString& table) {
    for (const TableInfo& info : allTables()) {
        // Case is ignored, so "mz_cfxx" finds MZ_CFXX; the first match is returned as a pointer
        // into the static list.
        if (info.name.compare(table, Qt::CaseInsensitive) == 0) return &info;
    }
    return nullptr;
}

QString primaryKeyOf(const QString& table) {
    const TableInfo* info = findTable(table);
    // A name not in the list gives an empty text, not RID.
    if (!info) return {};
    // Compares the stored spelling that findTable matched, so primaryKeyOf("mz_cfxx_prn") still
    // gives XH.
    if (info->name == QLatin1String(tables::MZ_CFXX) || info->name == QLatin1String(tables::MZ_CFXX_PRN))
        return cols::XH;
    if (info->name == QLatin1String(tables::MZ_CFMB)) return cols::MBXH;
    if (info->name == QLatin1String(tables::MZ_System)) return cols::xh;
    // Every other listed table, for example MZ_User or MZ_CZRZ, is keyed by RID.
    return cols::RID;
}

}  // namespace db::schema
