// 使用模板: the marked lines of a template join the prescription being written.
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "TemplateFixture.h"
#include "db/DataSet.h"
#include "db/Error.h"
#include "prescription/TForm_CFLR.h"
#include "templates/TForm_CFMB.h"
#include "ui/DataGrid.h"

using templates_test::StoredLine;
using templates_test::TemplateFixture;

namespace {

using Lines = QList<QStringList>;

const StoredLine kAmoxicillin{u"阿莫西林胶囊"_qs, u"0.25g*24粒"_qs, u"口服"_qs, u"tid"_qs,
                              u"0.5"_qs,          u"g"_qs,          u"1"_qs,    u"2"_qs,
                              u"盒"_qs,           u"8.9"_qs,        u"17.8"_qs};
const StoredLine kIsatis{u"板蓝根颗粒"_qs, u"10g*20袋"_qs, u"冲服"_qs, u"bid"_qs, u"10"_qs, u"g"_qs,
                         u"1"_qs,          u"1"_qs,        u"包"_qs,   u"4.2"_qs, u"4.2"_qs};
const StoredLine kAstragalus{u"黄芪"_qs, u"饮片"_qs, u"煎服"_qs, u"bid"_qs,  u"15"_qs, u"克"_qs,
                             u"7"_qs,    {},         u"克"_qs,   u"0.08"_qs, {}};
// A herb stored with a quantity that does not follow from its doses: inserted as a herb,
// it keeps the quantity and amount the template holds.
const StoredLine kAngelica{u"当归"_qs, u"饮片"_qs, u"煎服"_qs, u"bid"_qs,  u"10"_qs,  u"克"_qs,
                           u"7"_qs,    u"1"_qs,    u"克 "_qs,  u"0.05"_qs, u"0.05"_qs};
// Not in the catalogue.
const StoredLine kOwnSupply{u"自备药"_qs, QString(), u"外用"_qs, u"qd"_qs, u"1"_qs, u"支"_qs,
                            u"1"_qs,      u"1"_qs,   u"支"_qs,   u"2"_qs,  u"2"_qs};

const QString kTemplate = u"20240101080000"_qs;

class UseTemplateTest : public TemplateFixture {
protected:
    void SetUp() override {
        TemplateFixture::SetUp();
        if (IsSkipped()) return;
        addTemplate(kTemplate, u"常用方"_qs, u"CYF"_qs, u"1"_qs, u"内科"_qs,
                    {kAmoxicillin, kAngelica, kOwnSupply});
    }

    // Four lines, the last in group 2; then a blank fifth line in group 2 (the counter at
    // 5), or a fifth line holding a drug.
    void writePrescription(bool blankCurrentLine) {
        TForm_CFLR& rx = *m_prescription;
        rx.Edit1->setText(u"王建国"_qs);
        rx.ComboBox1->setCurrentIndex(rx.ComboBox1->findText(u"男"_qs));
        rx.Edit2->setText(u"45"_qs);
        rx.Edit13->setText(u"  "_qs);
        rx.Edit10->setText(u"68"_qs);
        rx.Edit11->setText(u"城关镇解放路12号"_qs);
        rx.Edit12->setText(u"13807550123"_qs);
        rx.Edit7->setText(u"急性支气管炎"_qs);
        writeLine(kAmoxicillin, u"西药"_qs, false);
        writeLine(kIsatis, u"中成药"_qs, true);
        writeLine(kAstragalus, u"中草药"_qs, true);
        writeLine(kIsatis, u"中成药"_qs, true);
        rx.ADO_CFLR->fieldByName(u"MAINFZH"_qs).setAsInteger(2);
        rx.ADVTB6Click();
        if (!blankCurrentLine) writeLine(kAstragalus, u"中草药"_qs, false);
        rx.ADO_CFLR->post();
        ASSERT_EQ(CurSUBFZH, 5);
        ASSERT_EQ(rx.ADO_CFLR->recNo(), 5);
    }

    // Opens the template window, chooses the template, marks every line (or not) and
    // presses 使用模板; true when the window closed.
    bool useTemplate(bool markAll) {
        bool closed = false;
        openTemplateWindow([&](TForm_CFMB& window) {
            window.ADO_CFMB->locate(u"MBBH"_qs, kTemplate);
            window.DBGrid1CellClick();
            if (markAll) window.ADVTB21->click();
            window.ADVTB4->click();
            closed = !window.isVisible();
        });
        return closed;
    }

    QString line(int row, const char* field) {
        db::DataSet* lines = m_prescription->ADO_CFLR;
        return lines->textAt(row, lines->fieldIndex(QString::fromLatin1(field)));
    }

    QList<QStringList> before;
};

TEST_P(UseTemplateTest, ABlankCurrentLineTakesTheFirstLineAndTheRestFollowInItsGroup) {
    writePrescription(true);
    before = prescriptionLines();
    EXPECT_TRUE(useTemplate(true));
    const Lines inserted{{u"2"_qs, u"5"_qs, u"阿莫西林胶囊"_qs},
                         {u"2"_qs, u"6"_qs, u"当归"_qs},
                         {u"2"_qs, u"7"_qs, u"自备药"_qs}};
    EXPECT_EQ(prescriptionLines(), before.mid(0, 4) + inserted);
    EXPECT_EQ(CurSUBFZH, 7);
    EXPECT_EQ(CurMAINFZH, 2);

    // Every inserted line carries the header as it stands.
    for (int row = 4; row < 7; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(line(row, "MZCFH"), m_prescription->Edit14->text().trimmed());
        EXPECT_EQ((QStringList{line(row, "MZNAME"), line(row, "MZSEX"), line(row, "MZAGEONE"),
                               line(row, "MZAGETWO"), line(row, "MZWEIGHT"), line(row, "MZADDRESS"),
                               line(row, "MZTEL"), line(row, "MZDIAGNOSIS")}),
                  (QStringList{u"王建国"_qs, u"男"_qs, u"45"_qs, QString(), u"68"_qs, u"城关镇解放路12号"_qs,
                               u"13807550123"_qs, u"急性支气管炎"_qs}));
    }
    // The catalogue's category: the herb is marked a herb; a drug it lacks has none. The
    // quantity and amount are the template's, not worked out again from the doses.
    EXPECT_EQ((QStringList{line(4, "YPFL"), line(5, "YPFL"), line(6, "YPFL")}),
              (QStringList{u"西药"_qs, u"中草药"_qs, QString()}));
    EXPECT_EQ((QStringList{line(5, "SL"), line(5, "JE"), line(5, "SLDW")}),
              (QStringList{u"1"_qs, u"0.05"_qs, u"克"_qs}));
    EXPECT_EQ((QStringList{line(4, "GG"), line(4, "YYFS"), line(4, "ZXPL"), line(4, "YCJL"), line(4, "JLDW"),
                           line(4, "ZYFS"), line(4, "SL"), line(4, "SLDW"), line(4, "LSDJ"), line(4, "JE")}),
              (QStringList{u"0.25g*24粒"_qs, u"口服"_qs, u"tid"_qs, u"0.5"_qs, u"g"_qs, u"1"_qs, u"2"_qs,
                           u"盒"_qs, u"8.9"_qs, u"17.8"_qs}));
    EXPECT_EQ(line(6, "JE"), u"2"_qs);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.texts().join(u'\n').toStdString();
}

TEST_P(UseTemplateTest, ACurrentLineHoldingADrugIsKeptAndNumbersGoOnFromTheCounter) {
    writePrescription(false);
    before = prescriptionLines();
    EXPECT_TRUE(useTemplate(true));
    const Lines appended{{u"2"_qs, u"6"_qs, u"阿莫西林胶囊"_qs},
                         {u"2"_qs, u"7"_qs, u"当归"_qs},
                         {u"2"_qs, u"8"_qs, u"自备药"_qs}};
    EXPECT_EQ(prescriptionLines(), before + appended);
    EXPECT_EQ(CurSUBFZH, 8);
}

TEST_P(UseTemplateTest, OnlyMarkedLinesAreInsertedAndWithoutAnyNothingChanges) {
    writePrescription(true);
    before = prescriptionLines();

    // Nothing marked: the window closes, the prescription and its counter as they were.
    EXPECT_TRUE(useTemplate(false));
    EXPECT_EQ(prescriptionLines(), before);
    EXPECT_EQ(CurSUBFZH, 5);

    // No template chosen: the user is told so, nothing is used, the window stays.
    openTemplateWindow([&](TForm_CFMB& window) {
        window.ADVTB4->click();
        EXPECT_TRUE(window.isVisible());
    });
    EXPECT_EQ(prescriptionLines(), before);
    EXPECT_EQ(CurSUBFZH, 5);
    EXPECT_EQ(m_messages.texts(), QStringList{u"还没有选择模板。\r请先在模板列表中单击要使用的模板。"_qs});
    m_messages.clear();

    // Marks stored earlier are used; unmarked lines are skipped.
    database().exec(u"UPDATE MZ_CFMB SET SELFLAG=TRUE WHERE CFLR='自备药'"_qs);
    EXPECT_TRUE(useTemplate(false));
    EXPECT_EQ(prescriptionLines(), (before.mid(0, 4) + Lines{{u"2"_qs, u"5"_qs, u"自备药"_qs}}));
    EXPECT_EQ(CurSUBFZH, 5);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.texts().join(u'\n').toStdString();
}

TEST_P(UseTemplateTest, AFailureIsReportedKeepsTheWindowOpenAndTheLinesInsertedSoFar) {
    writePrescription(false);
    before = prescriptionLines();
    int posts = 0;
    m_prescription->ADO_CFLR->setBeforePost([&] {
        if (++posts == 2) throw db::Error(u"磁盘已满"_qs);
    });
    openTemplateWindow([&](TForm_CFMB& window) {
        window.ADO_CFMB->locate(u"MBBH"_qs, kTemplate);
        window.DBGrid1CellClick();
        window.ADVTB21->click();
        window.ADVTB4->click();
        EXPECT_TRUE(window.isVisible());

        // Without a prescription window nothing can be inserted at all.
        Form_CFLR = nullptr;
        window.ADVTB4->click();
        EXPECT_TRUE(window.isVisible());
        Form_CFLR = m_prescription.get();
    });
    EXPECT_EQ(m_messages.texts(), (QStringList{u"使用处方模板失败！\r磁盘已满"_qs,
                                               u"使用处方模板失败！\r处方录入窗口没有打开"_qs}));
    EXPECT_EQ(m_messages.last().caption, u"提示"_qs);
    EXPECT_EQ(prescriptionLines(), (before + Lines{{u"2"_qs, u"6"_qs, u"阿莫西林胶囊"_qs}}));
    m_prescription->ADO_CFLR->setBeforePost({});
}

TEMPLATES_ON_BOTH_BACKENDS(UseTemplateTest);

}  // namespace
