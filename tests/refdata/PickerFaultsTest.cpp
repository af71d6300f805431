// A database failure at any statement of 保存 in the common-diagnosis and common-address
// windows: the list table stays as it was, the window keeps every held change and says
// so, and the next 保存 stores them once; on each backend.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <tuple>

#include "db/DataSet.h"
#include "refdata/HeaderPickerFixture.h"
#include "refdata/TForm_ADDRESS.h"
#include "refdata/TForm_DIAGNOSIS.h"
#include "support/FaultSweep.h"

namespace picker_test {
namespace {

using refdata::PhrasePicker;
using test::Backend;

// One list window: the prescription button that opens it, its table and the column holding the
// phrase.
struct ListCase {
    const char* name;
    QPushButton* TForm_CFLR::*button;  // the "..." button that opens the window
    QString table;
    QString textField;
};

// Both windows are PhrasePicker instances, so the same fault sweep runs against each table.
const ListCase kLists[] = {
    {"Diagnoses", &TForm_CFLR::Button2, u"MZ_MZCYZD"_qs, u"MZZD"_qs},
    {"Addresses", &TForm_CFLR::Button1, u"MZ_DZDM"_qs, u"DZ"_qs},
};

// Lets gtest print a case by its name rather than its bytes.
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.name;
}

class PickerFaults : public ::testing::TestWithParam<std::tuple<ListCase, Backend>>,
                     public HeaderPickerFixture {
protected:
    const ListCase& list() const { return std::get<0>(GetParam()); }

    void SetUp() override {
        setUpWorld(std::get<1>(GetParam()));
        if (IsSkipped()) return;
        // Three seeded rows with codes 001 to 003; the third's text is written with a doubled
        // apostrophe and reads O'丙.
        for (const char* values : {"('001', 'A', '甲')", "('002', 'B', '乙')", "('003', 'C', 'O''丙')"})
            database().exec(u"INSERT INTO "_qs + list().table + u" (DM, PYM, "_qs + list().textField +
                            u") VALUES "_qs + QString::fromUtf8(values));
    }
    void TearDown() override { tearDownWorld(); }
};

// The first phrase edited, the second removed, one added: held until 保存.
TEST_P(PickerFaults, SaveStoresNothingAtAFailureAndEveryHeldChangeOnceAtTheEnd) {
    const QString all = u"SELECT * FROM "_qs + list().table + u" ORDER BY RID"_qs;
    int statements = 0;
    // The same held changes as in PickersTest: 001 edited, 002 removed, 009 added with an
    // apostrophe in its text.
    ASSERT_TRUE(openFrom<PhrasePicker>(prescription.get()->*list().button, [&](PhrasePicker& window) {
        window.list()->first();
        typeCell(window, list().textField, u"改过的"_qs);
        window.list()->next();
        click(window.ADVTB2);
        click(window.ADVTB1);
        typeCell(window, u"DM"_qs, u"009"_qs);
        typeCell(window, list().textField, u"新'加的"_qs);
        const QStringList held{u"改过的"_qs, u"O'丙"_qs, u"新'加的"_qs};
        ASSERT_EQ(column(window.list(), list().textField), held);

        // The sweep takes the save action, a snapshot of the list table and audit rows, and checks
        // on the window after each injected failure; its result is kept as statements.
        statements = test::sweepStatementFaults(
            log, [&] { click(window.ADVTB7); },
            [&] { return database().rows(all) + database().rows(u"SELECT * FROM MZ_CZRZ"_qs); },
            [&] {
                EXPECT_EQ(column(window.list(), list().textField), held);
                EXPECT_EQ(column(window.list(), u"DM"_qs), (QStringList{u"001"_qs, u"003"_qs, u"009"_qs}));
                EXPECT_TRUE(window.list()->hasPendingChanges());
                EXPECT_TRUE(window.isVisible());
            });
        // Only the final save, with no fault, reports success, and only once.
        EXPECT_EQ(log.texts(), QStringList{u"保存成功!"_qs});
        EXPECT_FALSE(window.list()->hasPendingChanges());
        click(window.ADVTB5);
    }));
    RecordProperty("statements", statements);
    EXPECT_GE(statements, 4);
    // Ordered by DM: 002 gone, 001 changed, 009 added, each exactly once despite the repeated
    // failed attempts.
    EXPECT_EQ(database().rows(u"SELECT DM, PYM, "_qs + list().textField + u" FROM "_qs + list().table +
                              u" ORDER BY DM"_qs),
              (QStringList{u"001|A|改过的"_qs, u"003|C|O'丙"_qs, u"009|XJD|新'加的"_qs}));  // code from the phrase
    // The batch's audit row came with it.
    EXPECT_EQ(database().rows(u"SELECT BM, ZJ FROM MZ_CZRZ"_qs),
              QStringList{list().table + u"|新增1 修改1 删除1"_qs});
}

INSTANTIATE_TEST_SUITE_P(Lists, PickerFaults,
                         ::testing::Combine(::testing::ValuesIn(kLists),
                                            ::testing::Values(Backend::SQLite, Backend::PostgreSQL)),
                         [](const ::testing::TestParamInfo<std::tuple<ListCase, Backend>>& info) {
                             // Names join the list case and the backend with an underscore.
                             return std::string(std::get<0>(info.param).name) + '_' +
                                    test::TestDatabase::name(std::get<1>(info.param)).toStdString();
                         });

}  // namespace
}  // namespace picker_test
