/*
 * Builds in-memory sample rows and a variable callback from fixed tables of drugs, herbs and
 * header values. Every row starts as a copy of header() and then gets its own line columns.
 * westernRows splits its lines into groups whose sizes cycle through a fixed pattern, and
 * herbalRows packs three herbs into each row. rowsFor chooses between these two from a template's
 * references, and variables() answers a fixed set of names.
 */
#include "report/SampleData.h"

#include "report/GroupBracket.h"

namespace report {

namespace {

// One entry of the western table; its strings are UTF-8 literals that text() turns into QString.
struct Drug {
    const char* name;
    const char* spec;
    double dose;
    const char* doseUnit;
    const char* route;
    const char* frequency;
    double quantity;
    const char* unit;
    double price;
};

const Drug kDrugs[] = {
    {"阿莫西林胶囊", "0.25g×24粒", 0.5, "g", "口服", "一日三次", 2, "盒", 12.5},
    {"0.9%氯化钠注射液", "250ml", 250, "ml", "静脉滴注", "一日一次", 3, "瓶", 4.8},
    {"注射用头孢曲松钠", "1.0g", 2, "g", "静脉滴注", "一日一次", 6, "支", 18.6},
    {"地塞米松磷酸钠注射液", "5mg:1ml", 5, "mg", "静脉滴注", "一日一次", 3, "支", 0.9},
    {"5%葡萄糖注射液", "100ml", 100, "ml", "静脉滴注", "一日一次", 3, "瓶", 3.9},
    {"维生素C注射液", "0.5g:2ml", 1, "g", "静脉滴注", "一日一次", 6, "支", 0.6},
    {"复方甘草片", "100片", 2, "片", "口服", "一日三次", 1, "瓶", 6.2},
    {"布洛芬缓释胶囊", "0.3g×20粒", 0.3, "g", "口服", "必要时", 1, "盒", 15.8},
    {"氨溴索口服溶液", "100ml:0.6g", 10, "ml", "口服", "一日三次", 1, "瓶", 22.4},
    {"连花清瘟胶囊", "0.35g×24粒", 1.4, "g", "口服", "一日三次", 2, "盒", 14.8},
};

struct Herb {
    const char* name;
    double dose;
    const char* unit;
};

// This table is cycled when more herbs are asked for than it holds, so index 15 wraps back to the
// first entry.
const Herb kHerbs[] = {{"黄芪", 30, "g"},   {"党参", 15, "g"}, {"炒白术", 12, "g"}, {"茯苓", 15, "g"},
                       {"炙甘草", 6, "g"},  {"当归", 10, "g"}, {"川芎", 9, "g"},    {"白芍", 12, "g"},
                       {"熟地黄", 15, "g"}, {"陈皮", 9, "g"},  {"法半夏", 9, "g"},  {"生姜", 3, "片"},
                       {"大枣", 5, "枚"},   {"桂枝", 9, "g"},  {"柴胡", 10, "g"}};

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

QVariantMap SampleData::header() {
    // These header columns are repeated on every sample row; MZAGETWO is present but holds an
    // empty value.
    return {{QStringLiteral("MZCFH"), QStringLiteral("240315093012")},
            {QStringLiteral("MZNAME"), QStringLiteral("※※※※")},
            {QStringLiteral("MZSEX"), QStringLiteral("男")},
            {QStringLiteral("MZAGEONE"), QStringLiteral("35")},
            {QStringLiteral("MZAGETWO"), QString()},
            {QStringLiteral("MZWEIGHT"), QStringLiteral("65")},
            {QStringLiteral("MZADDRESS"), QStringLiteral("城关镇建设路12号")},
            {QStringLiteral("MZTEL"), QStringLiteral("13800000000")},
            {QStringLiteral("MZDIAGNOSIS"), QStringLiteral("急性上呼吸道感染")},
            {QStringLiteral("CreateDate"), QStringLiteral("2024-03-15 09:30:12")}};
}

MemoryRowSource SampleData::westernRows(int lines) {
    MemoryRowSource rows;
    // The group sizes repeat every five groups.
    static const int groupSizes[] = {1, 3, 2, 1, 1};
    int group = 0;
    int inGroup = 0;
    for (int i = 0; i < lines; ++i) {
        // The group's size is cut to the lines left from the group's first line, so the last group
        // never runs past `lines`. With lines = 3, group 1 starts at i = 1 and gets min(3, 3 - 1)
        // = 2 lines. With the default of 8 lines, the groups come out 1, 3, 2, 1 and 1 lines long.
        const int size = qMin(groupSizes[group % 5], lines - (i - inGroup));
        // Drugs cycle through the table, so the eleventh line (i = 10) uses the first drug again.
        const Drug& drug = kDrugs[i % std::size(kDrugs)];
        QVariantMap row = header();
        row.insert(QStringLiteral("XH"), i + 1);
        // MAINFZH numbers the group from 1, and SUBFZH numbers the line from 1 across the whole
        // prescription.
        row.insert(QStringLiteral("MAINFZH"), group + 1);
        row.insert(QStringLiteral("SUBFZH"), i + 1);
        row.insert(QStringLiteral("CFLR"), text(drug.name));
        row.insert(QStringLiteral("GG"), text(drug.spec));
        row.insert(QStringLiteral("YYFS"), text(drug.route));
        row.insert(QStringLiteral("ZXPL"), text(drug.frequency));
        row.insert(QStringLiteral("YCJL"), drug.dose);
        row.insert(QStringLiteral("JLDW"), text(drug.doseUnit));
        row.insert(QStringLiteral("ZYFS"), 1);
        row.insert(QStringLiteral("SL"), drug.quantity);
        row.insert(QStringLiteral("SLDW"), text(drug.unit));
        row.insert(QStringLiteral("LSDJ"), drug.price);
        // JE is price times quantity, for example 12.5 × 2 = 25 for the first drug.
        row.insert(QStringLiteral("JE"), drug.price * drug.quantity);
        row.insert(QStringLiteral("YPFL"), QStringLiteral("西药"));
        // The bracket mark is worked out from the line's position in its group, the group's size
        // and the route.
        row.insert(QStringLiteral("FZBZ"), GroupBracket::mark(inGroup, size, text(drug.route)));
        row.insert(QStringLiteral("MZOffice"), QStringLiteral("内科"));
        row.insert(QStringLiteral("MainDoctor"), QStringLiteral("张明"));
        row.insert(QStringLiteral("Operator"), QStringLiteral("张明"));
        rows.addRow(row);
        // After a group's last line, the next group starts at position 0.
        if (++inGroup == size) {
            ++group;
            inGroup = 0;
        }
    }
    return rows;
}

MemoryRowSource SampleData::herbalRows(int herbs) {
    MemoryRowSource rows;
    // There is one row per three herbs, rounded up: 12 herbs give 4 rows, 7 give 3, and zero or
    // fewer give none.
    for (int first = 0; first < herbs; first += 3) {
        QVariantMap row = header();
        row.insert(QStringLiteral("MZDIAGNOSIS"), QStringLiteral("脾胃气虚"));
        row.insert(QStringLiteral("YYFS"), QStringLiteral("水煎服"));
        row.insert(QStringLiteral("ZXPL"), QStringLiteral("每日一剂，早晚分服"));
        for (int k = 0; k < 3; ++k) {
            const QString n = QString::number(k + 1);
            // Slots past the last herb get empty strings, so with 7 herbs the third row fills only
            // CFLR1, YCJL1 and JLDW1.
            const bool present = first + k < herbs;
            const Herb& herb = kHerbs[(first + k) % std::size(kHerbs)];
            row.insert(QStringLiteral("CFLR") + n, present ? text(herb.name) : QString());
            // Doses are stored as text, so 30 becomes "30".
            row.insert(QStringLiteral("YCJL") + n, present ? QString::number(herb.dose) : QString());
            row.insert(QStringLiteral("JLDW") + n, present ? text(herb.unit) : QString());
        }
        rows.addRow(row);
    }
    return rows;
}

MemoryRowSource SampleData::rowsFor(const QStringList& references) {
    for (const QString& name : references)
        if (name.compare(QLatin1String("CFLR1"), Qt::CaseInsensitive) == 0) return herbalRows();
    return westernRows();
}

VariableCallback SampleData::variables() {
    static const std::pair<const char*, const char*> values[] = {
        {"YYMC", "示例县人民医院"}, {"ZJE", "156.3"}, {"JS", "7"}, {"KB", "内科"}, {"YS", "张明"},
        {"CFLB", "急诊"}};
    // The lambda captures nothing; it reads the function-local static table, which lives for the
    // whole program.
    return [](const QString& name) -> QVariant {
        for (const auto& [variable, value] : values)
            if (name.compare(QLatin1String(variable), Qt::CaseInsensitive) == 0) return text(value);
        return {};
    };
}

}  // namespace report
