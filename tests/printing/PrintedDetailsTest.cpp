// What both forms are told beyond their rows: the herbs' number of doses, the department and
// the doctor as report variables, and the patient's name when the clinic prints it.
#include "PrintFixture.h"
#include "printing/PatientName.h"

namespace print_test {
namespace {

using PrintedDetailsTest = PrintFixture;

// Herbs with the given numbers of doses (中药副数), in line order.
QList<Line> herbsWithDoses(const QStringList& doses) {
    QList<Line> lines;
    for (const QString& count : doses) {
        // Herbs are named 草药1, 草药2 and so on, using the list's size before the append, with a dose
        // of 2 克 each.
        Line herb{1, u"草药%1"_qs.arg(lines.size() + 1), u"煎服"_qs, u"中草药"_qs, u"2"_qs, u"每日一剂"_qs};
        herb.unit = u"克"_qs;
        herb.doses = count;
        lines.append(herb);
    }
    return lines;
}

// JS is the dose count held by most 中草药 lines. Lines with no count are skipped, a tie goes to the
// count met first, and a prescription with no herbs gives an empty JS. For example, {3, 14, 14, 7,
// 14} gives 14, which appears three times, and {5, 3, 3, 5} ties at two each and gives 5.
TEST_P(PrintedDetailsTest, HerbalFormIsToldTheNumberOfDosesMostHerbsHave) {
    struct Case {
        const char* name;
        QList<Line> lines;
        QString doses;  // JS
    };
    QList<Line> mixed = herbsWithDoses({u"5"_qs, u"5"_qs});
    // The western lines and the 中成药 line are put first and carry no count, so the herbs' 5 still
    // wins.
    mixed.prepend({1, u"阿莫西林胶囊"_qs});  // western lines, one dose each, do not count
    mixed.prepend({1, u"布洛芬缓释胶囊"_qs});
    mixed.prepend({1, u"连花清瘟胶囊"_qs, u"口服"_qs, u"中成药"_qs});
    const QList<Case> cases = {
        {"all equal", herbsWithDoses({u"7"_qs, u"7"_qs, u"7"_qs, u"7"_qs}), u"7"_qs},
        {"most have seven", herbsWithDoses({u"7"_qs, u"7"_qs, u"5"_qs}), u"7"_qs},
        {"the first differs", herbsWithDoses({u"3"_qs, u"14"_qs, u"14"_qs, u"7"_qs, u"14"_qs}), u"14"_qs},
        {"equally common: the first", herbsWithDoses({u"5"_qs, u"3"_qs, u"3"_qs, u"5"_qs}), u"5"_qs},
        {"one without a count", herbsWithDoses({QString(), u"6"_qs}), u"6"_qs},
        {"herbs among other drugs", mixed, u"5"_qs},
        {"no herbs", {{1, u"阿莫西林胶囊"_qs}}, QString()},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own number, padded to two digits: n = 7 gives 261104150007.
        const QString number = u"2611041500%1"_qs.arg(++n, 2, 10, QLatin1Char('0'));
        storePrescription(number, c.lines);
        list(number);
        auto form = print(u"2"_qs);
        EXPECT_EQ(form->RMReport1GetValue(u"JS"_qs).toString(), c.doses) << c.name;
        EXPECT_EQ(form->RMReport1GetValue(u"KB"_qs).toString(), u"内科"_qs) << c.name;
        EXPECT_EQ(form->RMReport1GetValue(u"YS"_qs).toString(), u"张伟"_qs) << c.name;
        const QString text = previewText(*form);
        // For the no-herbs case the expected text is "共", two spaces, then "剂".
        EXPECT_TRUE(text.contains(u"共 "_qs + c.doses + u" 剂"_qs)) << c.name << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(u"科别：内科"_qs)) << c.name << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(u"医师：张伟"_qs)) << c.name << "\n" << text.toStdString();
    }
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

TEST_P(PrintedDetailsTest, WesternFormIsToldTheSameVariables) {
    QList<Line> lines = herbsWithDoses({u"3"_qs});
    lines.prepend({1, u"阿莫西林胶囊"_qs});
    storePrescription(u"261104160001"_qs, lines);
    list(u"261104160001"_qs);
    auto form = print(u"1"_qs);
    // Any letter case; a name of no variable stays unanswered.
    EXPECT_EQ(form->RMReport1GetValue(u"js"_qs).toString(), u"3"_qs);
    EXPECT_EQ(form->RMReport1GetValue(u"Kb"_qs).toString(), u"内科"_qs);
    EXPECT_EQ(form->RMReport1GetValue(u"YS"_qs).toString(), u"张伟"_qs);
    EXPECT_EQ(form->RMReport1GetValue(u"YYMC"_qs).toString(), kHospital);
    EXPECT_FALSE(form->RMReport1GetValue(u"NOSUCH"_qs).isValid());
}

// Without the parameter, with "否" and with "是", on both forms.
TEST_P(PrintedDetailsTest, ThePatientsNameIsPrintedOnlyWhenTheClinicSaysSo) {
    struct Case {
        const char* setting;  // nullptr: no parameter row
        bool named;
    };
    // " 是 " counts as yes, so the setting is compared after trimming. No row and "否" both print
    // the name masked as ※※※※.
    const QList<Case> cases = {{nullptr, false}, {"否", false}, {" 是 ", true}, {"是", true}};
    storePrescription(u"261104170001"_qs, herbsWithDoses({u"7"_qs, u"7"_qs, u"7"_qs, u"7"_qs}));
    list(u"261104170001"_qs);
    for (const Case& c : cases) {
        // MZ_System is emptied before each case, so only the case's own row, if any, decides the
        // result.
        database().exec(u"DELETE FROM MZ_System"_qs);
        if (c.setting)
            database().exec(u"INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('"_qs +
                            printing::PatientName::parameterName() + u"', '"_qs +
                            QString::fromUtf8(c.setting) + u"', '')"_qs);
        const QString expected = c.named ? kPatient : u"※※※※"_qs;
        for (const QString& mode : {u"1"_qs, u"2"_qs}) {
            const std::string label =
                (c.setting ? c.setting : "no row") + std::string(", action ") + mode.toStdString();
            auto form = print(mode);
            // Every printed MZNAME must equal the expected text, and the list must not be empty,
            // since an empty list would pass the equality check.
            const QStringList names = printed(*form, u"MZNAME"_qs);
            ASSERT_FALSE(names.isEmpty()) << label;
            EXPECT_EQ(names, QStringList(names.size(), expected)) << label;
            EXPECT_TRUE(previewText(*form).contains(u"姓名："_qs + expected)) << label;
            // The real name must appear anywhere in the preview only when the clinic allows it.
            EXPECT_EQ(previewText(*form).contains(kPatient), c.named) << label;
        }
    }
}

// A new database holds the parameter among the others, set to "否".
TEST_P(PrintedDetailsTest, ANewDatabaseDoesNotPrintThePatientsName) {
    // Only the MZ_System inserts of the reference seed script are run. The name parameter must
    // read "否" among more than one row, and PatientName::printed must then say no.
    for (const QString& statement :
         test::scriptStatements(QStringLiteral(MZCF_SOURCE_DIR "/schema/seed-reference.sql")))
        if (statement.startsWith(u"INSERT INTO MZ_System "_qs)) database().exec(statement);
    EXPECT_EQ(database()
                  .scalar(u"SELECT Parameter FROM MZ_System WHERE Type='"_qs +
                          printing::PatientName::parameterName() + u"'"_qs)
                  .toString(),
              u"否"_qs);
    EXPECT_GT(scalarInt(u"SELECT COUNT(*) FROM MZ_System"_qs), 1);
    EXPECT_FALSE(printing::PatientName::printed(db::Connection::shared()));
}

// The printed details are checked on both SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Backends, PrintedDetailsTest,
                         ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL), backendName);

}  // namespace
}  // namespace print_test
