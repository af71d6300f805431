/*
 * Holds three fixed tables pairing field names with Chinese captions: data columns, print-window
 * variables and engine built-ins. caption searches the column table, then the variable table,
 * ignoring case, and returns the first match; built-ins are never searched. The list functions
 * turn a table, or a caller's column names, into Field values in their given order.
 */
#include "report/FieldCatalog.h"

namespace report {

namespace {

// Names are ASCII and compared through QLatin1String, while captions are UTF-8 and converted with
// fromUtf8.
const std::pair<const char*, const char*> kCaptions[] = {
    {"MZCFH", "处方号"},       {"MZNAME", "患者姓名"},    {"MZSEX", "性别"},
    {"MZAGEONE", "年龄（岁）"}, {"MZAGETWO", "年龄（月）"}, {"MZWEIGHT", "体重"},
    {"MZADDRESS", "住址"},     {"MZTEL", "电话"},         {"MZDIAGNOSIS", "临床诊断"},
    {"CreateDate", "开方日期"}, {"XH", "序号"},            {"MAINFZH", "组号"},
    {"SUBFZH", "行号"},        {"CFLR", "药品名称"},      {"GG", "规格"},
    {"YYFS", "用法"},          {"ZXPL", "频次"},          {"YCJL", "单次剂量"},
    {"JLDW", "剂量单位"},      {"ZYFS", "副数"},          {"SL", "数量"},
    {"SLDW", "数量单位"},      {"LSDJ", "零售单价"},      {"JE", "金额"},
    {"YPFL", "药品分类"},      {"FZBZ", "组号括号"},      {"MZOffice", "科别"},
    {"MainDoctor", "医师"},    {"Operator", "操作员"},    {"CFLR1", "第一味药"},
    {"YCJL1", "第一味剂量"},   {"JLDW1", "第一味单位"},   {"CFLR2", "第二味药"},
    {"YCJL2", "第二味剂量"},   {"JLDW2", "第二味单位"},   {"CFLR3", "第三味药"},
    {"YCJL3", "第三味剂量"},   {"JLDW3", "第三味单位"},
};

// The variables the print window answers, for both forms (its TForm_PRINT_variables.cpp);
// CFLB is the prescription's category, printed on emergency and children's forms.
const std::pair<const char*, const char*> kVariables[] = {
    {"YYMC", "医院名称"}, {"ZJE", "总金额"}, {"JS", "中药剂数"}, {"KB", "科别"}, {"YS", "医师"},
    {"CFLB", "处方类别（急诊、儿科）"},
};

// Built-ins are only listed; caption() does not look here, so "PAGE#" yields an empty caption.
const std::pair<const char*, const char*> kBuiltIns[] = {
    {"PAGE#", "页码"}, {"TOTALPAGES", "总页数"}, {"LINE#", "行号（第几行数据）"},
    {"DATE", "打印日期"}, {"TIME", "打印时间"},
};

// Takes any array of name/caption pairs; the auto parameter makes it a template instantiated for
// each table.
QList<FieldCatalog::Field> fields(const auto& table) {
    QList<FieldCatalog::Field> list;
    for (const auto& [name, caption] : table) list.append({QString::fromUtf8(name), QString::fromUtf8(caption)});
    return list;
}

}  // namespace

QString FieldCatalog::caption(const QString& name) {
    for (const auto& [known, text] : kCaptions)
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return QString::fromUtf8(text);
    for (const auto& [known, text] : kVariables)
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return QString::fromUtf8(text);
    return {};
}

QList<FieldCatalog::Field> FieldCatalog::columns(const QStringList& columns) {
    QList<Field> list;
    // Each given column keeps its own spelling and position, and an unknown one gets an empty
    // caption instead of being dropped.
    for (const QString& column : columns) list.append({column, caption(column)});
    return list;
}

QList<FieldCatalog::Field> FieldCatalog::variables() {
    return fields(kVariables);
}

QList<FieldCatalog::Field> FieldCatalog::builtIns() {
    return fields(kBuiltIns);
}

}  // namespace report
