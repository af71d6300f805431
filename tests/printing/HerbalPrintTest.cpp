// The herbal form: three herbs to a row through the scratch table, which one print
// empties, fills and reads in one transaction.
#include <QThread>

#include "PrintFixture.h"
#include "db/Error.h"
#include "printing/HerbalScratch.h"

namespace print_test {
namespace {

const QString kNumber = QStringLiteral("261104143020");

// n herbs, each with its own route and frequency, so a row shows whose header it took.
QList<Line> herbs(int n, const QString& prefix = u"草药"_qs) {
    QList<Line> lines;
    for (int i = 1; i <= n; ++i)
        lines.append({1, prefix + QString::number(i), u"煎服%1"_qs.arg(i), u"中草药"_qs, u"1.5"_qs,
                      u"频次%1"_qs.arg(i), QString::number(i * 3), u"克"_qs});
    return lines;
}

using HerbalPrintTest = PrintFixture;

TEST_P(HerbalPrintTest, PutsThreeHerbsOnARowWithTheHeaderOfItsFirstHerb) {
    struct Case {
        int herbs;
        QStringList first, second, third;  // CFLR1..3 of each row; "" where no herb
    };
    const QList<Case> cases = {
        {1, {"草药1"}, {""}, {""}},
        {3, {"草药1"}, {"草药2"}, {"草药3"}},
        {4, {"草药1", "草药4"}, {"草药2", ""}, {"草药3", ""}},
        {7, {"草药1", "草药4", "草药7"}, {"草药2", "草药5", ""}, {"草药3", "草药6", ""}},
    };
    for (const Case& c : cases) {
        const QString number = u"26110414%1"_qs.arg(c.herbs, 4, 10, QLatin1Char('0'));
        storePrescription(number, herbs(c.herbs));
        list(number);
        auto form = print(u"2"_qs);
        const std::string label = std::to_string(c.herbs) + " herbs";
        EXPECT_EQ(printed(*form, u"CFLR1"_qs), c.first) << label;
        EXPECT_EQ(printed(*form, u"CFLR2"_qs), c.second) << label;
        EXPECT_EQ(printed(*form, u"CFLR3"_qs), c.third) << label;
        QStringList routes, frequencies, doses;
        for (const QString& herb : c.first) {
            const QString i = herb.mid(2);
            routes << u"煎服"_qs + i;
            frequencies << u"频次"_qs + i;
            doses << QString::number(i.toInt() * 3);
        }
        EXPECT_EQ(printed(*form, u"YYFS"_qs), routes) << label;
        EXPECT_EQ(printed(*form, u"ZXPL"_qs), frequencies) << label;
        EXPECT_EQ(printed(*form, u"YCJL1"_qs), doses) << label;
        EXPECT_EQ(printed(*form, u"JLDW1"_qs), QStringList(c.first.size(), u"克"_qs)) << label;
        EXPECT_EQ(printed(*form, u"MZNAME"_qs), QStringList(c.first.size(), u"※※※※"_qs)) << label;
        EXPECT_EQ(printed(*form, u"MZSEX"_qs), QStringList(c.first.size(), u"男"_qs)) << label;
        EXPECT_EQ(PrintZJE, QString::number(c.herbs * 1.5)) << label;
        // The scratch table holds this prescription only.
        EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM MZ_CFXX_PRN"_qs), c.first.size()) << label;
        EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM MZ_CFXX_PRN WHERE MZCFH='"_qs + number + u"'"_qs),
                  c.first.size())
            << label;
    }
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

TEST_P(HerbalPrintTest, PrintsEveryCategoryAndTouchesNoBracket) {
    storePrescription(kNumber,
                      {{1, u"党参"_qs, u"煎服"_qs, u"中草药"_qs},
                       {1, u"阿莫西林胶囊"_qs, u"静脉输注"_qs, u"西药"_qs},
                       {1, u"板蓝根颗粒"_qs, u"静脉输注"_qs, u"中成药"_qs},
                       {1, u"白术"_qs, u"煎服"_qs, u"中草药"_qs}},
                      u"┃"_qs);
    list(kNumber);
    auto form = print(u"4"_qs);
    EXPECT_EQ(printed(*form, u"CFLR1"_qs), QStringList({u"党参"_qs, u"白术"_qs}));
    EXPECT_EQ(printed(*form, u"CFLR2"_qs), QStringList({u"阿莫西林胶囊"_qs, u""_qs}));
    EXPECT_EQ(printed(*form, u"CFLR3"_qs), QStringList({u"板蓝根颗粒"_qs, u""_qs}));
    EXPECT_EQ(storedMarks(kNumber), QStringList(4, u"┃"_qs));
    const QString text = previewText(*form);
    EXPECT_TRUE(text.contains(u"姓名：※※※※"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(kPatient));
}

TEST_P(HerbalPrintTest, AFailedFillLeavesTheScratchTableAsItWas) {
    storePrescription(u"261104000001"_qs, herbs(2, u"旧药"_qs));
    list(u"261104000001"_qs);
    print(u"2"_qs);
    storePrescription(kNumber, herbs(7));
    // Whichever statement of the fill fails, nothing of it stays.
    db::Connection& connection = db::Connection::shared();
    int failures = 0;
    for (int n = 1; n < 100; ++n) {
        connection.failStatementForTesting(n);
        try {
            printing::HerbalScratch(connection).fill(kNumber);
            break;
        } catch (const db::Error&) {
            ++failures;
        }
        connection.failStatementForTesting(0);
        auto rows = openRows(u"SELECT CFLR1, CFLR2 FROM MZ_CFXX_PRN"_qs);
        ASSERT_EQ(column(*rows, u"CFLR1"_qs), QStringList({u"旧药1"_qs})) << "statement " << n;
        ASSERT_EQ(column(*rows, u"CFLR2"_qs), QStringList({u"旧药2"_qs})) << "statement " << n;
    }
    connection.failStatementForTesting(0);
    EXPECT_GE(failures, 5);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM MZ_CFXX_PRN WHERE MZCFH='"_qs + kNumber + u"'"_qs), 3);
}

// A second workstation prints its herbal prescription just when the first has filled the
// scratch table and is about to read it back: each still prints exactly its own herbs.
TEST_P(HerbalPrintTest, TwoWorkstationsPrintingAtOnceEachGetTheirOwnHerbs) {
    const QString first = u"261104000010"_qs, second = u"261104000020"_qs;
    storePrescription(first, herbs(7, u"甲药"_qs));
    storePrescription(second, herbs(5, u"乙药"_qs));

    QStringList secondPrinted;
    QString secondProblem;
    std::unique_ptr<QThread> other(QThread::create([&] {
        std::unique_ptr<db::Connection> connection = database().openAnother();
        try {
            auto rows = printing::HerbalScratch(*connection).fill(second);
            if (rows) secondPrinted = column(*rows, u"CFLR1"_qs) + column(*rows, u"CFLR2"_qs);
        } catch (const db::Error& e) {
            secondProblem = e.message();
        }
    }));
    printing::HerbalScratch scratch(db::Connection::shared());
    // The other print gets a moment to run; one that has to wait for this one is fine.
    scratch.setBeforeReadBack([&] {
        other->start();
        other->wait(QDeadlineTimer(500));
    });
    auto rows = scratch.fill(first);
    other->wait();

    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(column(*rows, u"CFLR1"_qs), QStringList({u"甲药1"_qs, u"甲药4"_qs, u"甲药7"_qs}));
    EXPECT_EQ(column(*rows, u"CFLR3"_qs), QStringList({u"甲药3"_qs, u"甲药6"_qs, u""_qs}));
    EXPECT_EQ(secondProblem, QString());
    EXPECT_EQ(secondPrinted, QStringList({u"乙药1"_qs, u"乙药4"_qs, u"乙药2"_qs, u"乙药5"_qs}));
    // The print that finished last left only its own rows.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM MZ_CFXX_PRN"_qs), 2);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM MZ_CFXX_PRN WHERE MZCFH='"_qs + second + u"'"_qs), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, HerbalPrintTest,
                         ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL), backendName);

}  // namespace
}  // namespace print_test
