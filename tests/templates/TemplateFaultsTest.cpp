// A database failure at any statement of 保存 in the save-as-template window and in the
// template window: nothing is stored, the window keeps every change and says so, and the
// next 保存 stores the template once.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "TemplateFixture.h"
#include "db/DataSet.h"
#include "support/FaultSweep.h"
#include "templates/TForm_CFMB.h"
#include "templates/TForm_CFMBSAVE.h"
#include "ui/DataGrid.h"

using templates_test::StoredLine;
using templates_test::TemplateFixture;

namespace {

// Lines with SL and JE filled in: 17.8 is 2 × 8.9, and 3.5 is 70 × 0.05.
const StoredLine kAmoxicillin{u"阿莫西林胶囊"_qs, u"0.25g*24粒"_qs, u"口服"_qs, u"tid"_qs,
                              u"0.5"_qs,          u"g"_qs,          u"1"_qs,    u"2"_qs,
                              u"盒"_qs,           u"8.9"_qs,        u"17.8"_qs};
const StoredLine kIsatis{u"板蓝根颗粒"_qs, u"10g*20袋"_qs, u"冲服"_qs, u"bid"_qs, u"10"_qs, u"g"_qs,
                         u"1"_qs,          u"1"_qs,        u"包"_qs,   u"4.2"_qs, u"4.2"_qs};
const StoredLine kAngelica{u"当归"_qs, u"饮片"_qs, u"煎服"_qs, u"bid"_qs,  u"10"_qs, u"克"_qs,
                           u"7"_qs,    u"70"_qs,   u"克"_qs,   u"0.05"_qs, u"3.5"_qs};

// The number of the template stored before each sweep; rows under any other number are the ones a
// save added.
const QString kStored = u"20240101080000"_qs;

class TemplateFaultsTest : public TemplateFixture {
protected:
    // Every stored template row, every column, as another workstation reads them.
    QStringList everything() { return database().rows(u"SELECT * FROM MZ_CFMB ORDER BY MBXH"_qs); }

    // Reads one field row by row as displayed text, in the data set's order, so whole columns can
    // be compared.
    static QStringList column(db::DataSet* set, const QString& field) {
        QStringList texts;
        for (int row = 0; row < set->recordCount(); ++row) texts << set->textAt(row, set->fieldIndex(field));
        return texts;
    }

    // A mouse click on the template's name in the list.
    static void choose(TForm_CFMB& window, const QString& number) {
        // Finds the row by number, then clicks the MBMC cell with a real mouse click after
        // processEvents has laid out the grid; a failing ASSERT_GE leaves only this helper.
        const int row = int(column(window.ADO_CFMB, u"MBBH"_qs).indexOf(number));
        ASSERT_GE(row, 0) << number.toStdString();
        QApplication::processEvents();
        ui::DataGrid* grid = window.DBGrid1;
        const QRect cell = grid->visualRect(grid->model()->index(row, grid->columnOf(u"MBMC"_qs)));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_P(TemplateFaultsTest, SaveAsTemplateStoresNothingAtAFailureAndTheWholeTemplateOnceAtTheEnd) {
    addTemplate(kStored, u"感冒方"_qs, u"GMF"_qs, u"A1"_qs, u"内科"_qs, {kIsatis});
    writeLine(kAmoxicillin, u"西药"_qs, false);
    writeLine(kIsatis, u"中成药"_qs, true);
    writeLine(kAngelica, u"中草药"_qs, true);
    m_prescription->ADO_CFLR->post();
    // Rows 0 and 2, 阿莫西林 and 当归, become the template's two lines.
    selectLines({0, 2});
    const QStringList before = everything();

    int statements = 0;
    const int opened = openSaveWindow([&](TForm_CFMBSAVE& window) {
        window.Edit1->setText(u"咳嗽方"_qs);
        window.Edit2->setText(u"KSF"_qs);
        // The quote in K'1 must survive both the failed attempts and the final save, as the check
        // below reads it back.
        window.Edit3->setText(u"K'1"_qs);
        window.ComboBox1->setCurrentIndex(1);
        // Checked against the window after a failed 保存; the window must still hold every field and
        // both pending lines.
        const auto held = [&] {
            EXPECT_EQ(window.Edit1->text(), u"咳嗽方"_qs);
            EXPECT_EQ(window.Edit2->text(), u"KSF"_qs);
            EXPECT_EQ(window.Edit3->text(), u"K'1"_qs);
            EXPECT_EQ(window.ComboBox1->currentText(), u"张伟"_qs);
            EXPECT_EQ(column(window.ADO_YZMB, u"CFLR"_qs), (QStringList{u"阿莫西林胶囊"_qs, u"当归"_qs}));
            EXPECT_TRUE(window.ADO_YZMB->hasPendingChanges());
            EXPECT_TRUE(window.AdvTB4->isEnabled());  // 取消 still drops what is held
            EXPECT_TRUE(window.isVisible());
        };
        // The result, recorded as statements, must reach 4 or more; everything() gives the sweep
        // the whole table to compare, so a failed 保存 that leaves any row changed is caught.
        statements = test::sweepStatementFaults(
            m_messages, [&] { QTest::mouseClick(window.AdvTB1, Qt::LeftButton); },
            [&] { return everything(); }, held);
        // Once the sweep is done, only the final success message is left and nothing is pending.
        EXPECT_EQ(m_messages.texts(), QStringList{u"数据保存成功！"_qs});
        EXPECT_FALSE(window.ADO_YZMB->hasPendingChanges());
        EXPECT_FALSE(window.AdvTB4->isEnabled());
    });
    ASSERT_EQ(opened, 1);
    RecordProperty("statements", statements);
    EXPECT_GE(statements, 4);

    // The template stored was there before; the new one is there once, whole.
    const QStringList after = everything();
    // MBXH order puts the old template's rows first, unchanged, with exactly two new rows after
    // them.
    ASSERT_EQ(after.mid(0, before.size()), before);
    EXPECT_EQ(after.size(), before.size() + 2);
    const QString fresh = u"WHERE MBBH<>'"_qs + kStored + u"'"_qs;
    EXPECT_EQ(
        storedRows({u"MBMC"_qs, u"PYM"_qs, u"ZDYM"_qs, u"HoldOperator"_qs, u"CFLR"_qs, u"SL"_qs}, fresh),
        (QList<QStringList>{{u"咳嗽方"_qs, u"KSF"_qs, u"K'1"_qs, u"张伟"_qs, u"阿莫西林胶囊"_qs, u"2"_qs},
                            {u"咳嗽方"_qs, u"KSF"_qs, u"K'1"_qs, u"张伟"_qs, u"当归"_qs, u"70"_qs}}));
    const QList<QStringList> numbers = storedRows({u"MBBH"_qs}, fresh);
    // value() gives an empty list when a row is missing, so these checks fail instead of crashing.
    EXPECT_EQ(numbers.value(0), numbers.value(1));
    EXPECT_NE(numbers.value(0).value(0), kStored);
}

TEST_P(TemplateFaultsTest, TemplateWindowSaveStoresNothingAtAFailureAndEveryChangeAtTheEnd) {
    // The first template gets three lines to edit; the second one, 胃炎方, must come out of the sweep
    // unchanged.
    addTemplate(kStored, u"感冒方"_qs, u"GMF"_qs, u"A1"_qs, u"内科"_qs, {kAmoxicillin, kIsatis, kAngelica});
    addTemplate(u"20240202090000"_qs, u"胃炎方"_qs, u"WYF"_qs, u"B2"_qs, u"内科"_qs, {kIsatis});
    const QString lines = u"WHERE MBBH='"_qs + kStored + u"'"_qs;
    const QList<QStringList> other =
        storedRows({u"MBBH"_qs, u"CFLR"_qs, u"SELFLAG"_qs}, u"WHERE MBBH<>'"_qs + kStored + u"'"_qs);

    int statements = 0;
    const int opened = openTemplateWindow([&](TForm_CFMB& window) {
        // Clicking the grid makes the window load this template's lines into ADO_CFMBMX.
        choose(window, kStored);
        window.ADVTB21->click();  // 全选: every line changed
        window.ADO_CFMBMX->first();
        // After 全选 and deleting 阿莫西林, two lines with SELFLAG True are pending.
        window.ADVTB2->click();  // 删除 the first line
        const auto held = [&] {
            EXPECT_EQ(column(window.ADO_CFMBMX, u"CFLR"_qs), (QStringList{u"板蓝根颗粒"_qs, u"当归"_qs}));
            EXPECT_EQ(column(window.ADO_CFMBMX, u"SELFLAG"_qs), (QStringList{u"True"_qs, u"True"_qs}));
            EXPECT_TRUE(window.ADO_CFMBMX->hasPendingChanges());
        };
        statements = test::sweepStatementFaults(
            m_messages, [&] { QTest::mouseClick(window.ADVTB7, Qt::LeftButton); },
            [&] { return everything(); }, held);
        // The template window reports 保存成功! where the save-as window says 数据保存成功！.
        EXPECT_EQ(m_messages.texts(), QStringList{u"保存成功!"_qs});
        EXPECT_FALSE(window.ADO_CFMBMX->hasPendingChanges());
    });
    ASSERT_EQ(opened, 1);
    RecordProperty("statements", statements);
    EXPECT_GE(statements, 4);
    // Only the two remaining lines are stored, both with SELFLAG True; the deleted line is gone.
    EXPECT_EQ(storedRows({u"CFLR"_qs, u"SELFLAG"_qs}, lines),
              (QList<QStringList>{{u"板蓝根颗粒"_qs, u"True"_qs}, {u"当归"_qs, u"True"_qs}}));
    // Compared with the rows read before the window was opened.
    EXPECT_EQ(storedRows({u"MBBH"_qs, u"CFLR"_qs, u"SELFLAG"_qs}, u"WHERE MBBH<>'"_qs + kStored + u"'"_qs),
              other);
}

TEMPLATES_ON_BOTH_BACKENDS(TemplateFaultsTest);

}  // namespace
