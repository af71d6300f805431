// 存为模板 and the save-as-template window: lines selected in the prescription become one
// stored template.
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>

#include "TemplateFixture.h"
#include "db/DataSet.h"
#include "prescription/TForm_CFLR.h"
#include "templates/TForm_CFMBSAVE.h"
#include "templates/TemplateNumber.h"
#include "ui/ScopedModalInterceptor.h"

using templates_test::StoredLine;
using templates_test::TemplateFixture;

namespace {

// Fourteen digits, most significant first, so these numbers compare as text in time order;
// EXPECT_GE, EXPECT_LE and EXPECT_GT below rely on that.
const QString kNumberFormat = QStringLiteral("yyyyMMddhhmmss");

// Prescription lines as a pick fills them (JE is computed by the window).
const StoredLine kAmoxicillin{u"阿莫西林胶囊"_qs, u"0.25g*24粒"_qs, u"口服"_qs, u"tid"_qs,
                              u"0.5"_qs,          u"g"_qs,          u"1"_qs,    u"2"_qs,
                              u"盒"_qs,           u"8.9"_qs,        {}};
const StoredLine kIsatis{u"板蓝根颗粒"_qs, u"10g*20袋"_qs, u"冲服"_qs, u"bid"_qs, u"10"_qs, u"g"_qs,
                         u"1"_qs,          u"1"_qs,        u"包"_qs,   u"4.2"_qs, {}};
const StoredLine kAngelica{u"当归"_qs, u"饮片"_qs, u"煎服"_qs, u"bid"_qs,  u"10"_qs, u"克"_qs,
                           u"7"_qs,    {},         u"克"_qs,   u"0.05"_qs, {}};
const StoredLine kAstragalus{u"黄芪"_qs, u"饮片"_qs, u"煎服"_qs, u"bid"_qs,  u"15"_qs, u"克"_qs,
                             u"7"_qs,    {},         u"克"_qs,   u"0.08"_qs, {}};

// The order in which line columns are read back; YYFS comes last here though StoredLine gives it
// third, which is why 口服 ends the expected list below.
const QStringList kLineColumns = {u"CFLR"_qs, u"GG"_qs,   u"ZXPL"_qs, u"YCJL"_qs, u"JLDW"_qs, u"ZYFS"_qs,
                                  u"SL"_qs,   u"SLDW"_qs, u"LSDJ"_qs, u"JE"_qs,   u"YYFS"_qs};

class SaveTemplateTest : public TemplateFixture {
protected:
    // Writes a prescription of four lines, rows 0 to 3 in the order written, which the tests
    // select by index; it returns early when the fixture skipped the test.
    void SetUp() override {
        TemplateFixture::SetUp();
        if (IsSkipped()) return;
        m_prescription->Edit1->setText(u"王建国"_qs);
        writeLine(kAmoxicillin, u"西药"_qs, false);
        writeLine(kIsatis, u"中成药"_qs, true);
        writeLine(kAngelica, u"中草药"_qs, true);
        writeLine(kAstragalus, u"中草药"_qs, true);
        // Posts the last line so all four lines are in the data set before any test selects them.
        m_prescription->ADO_CFLR->post();
    }

    // Opens the window on the lines selected, fills its header and presses 保存.
    void save(const QList<int>& rows, const QString& name, const QString& pinyin, const QString& code,
              int owner = 0) {
        // The owner is the ComboBox1 index: 0 department, 1 user, 2 whole hospital, as the first
        // test lists them.
        selectLines(rows);
        openSaveWindow([&](TForm_CFMBSAVE& window) {
            window.Edit1->setText(name);
            window.Edit2->setText(pinyin);
            window.Edit3->setText(code);
            window.ComboBox1->setCurrentIndex(owner);
            window.AdvTB1->click();
        });
    }
};

TEST_P(SaveTemplateTest, SelectedLinesBecomeOneTemplateUnderTheNumberOfTheSaveTime) {
    // Selected out of order (黄芪, 阿莫西林, 当归); rows 0 to 2 below show they are stored in prescription
    // order: 阿莫西林, 当归, 黄芪.
    selectLines({3, 0, 2});
    // The stored number must fall between this stamp and the one taken after the window closes.
    const QString before = QDateTime::currentDateTime().toString(kNumberFormat);
    const int opened = openSaveWindow([&](TForm_CFMBSAVE& window) {
        EXPECT_EQ(window.windowTitle(), u"保存为处方模板"_qs);
        // The owner list: the department, the user name and the whole hospital, nothing typed.
        QStringList owners;
        for (int i = 0; i < window.ComboBox1->count(); ++i) owners << window.ComboBox1->itemText(i);
        EXPECT_EQ(owners, (QStringList{u"内科"_qs, u"张伟"_qs, u"全院"_qs}));
        EXPECT_FALSE(window.ComboBox1->isEditable());
        EXPECT_EQ(window.ComboBox1->currentIndex(), 0);
        EXPECT_EQ(window.ADO_YZMB->recordCount(), 3);

        window.Edit1->setText(u"感冒方"_qs);
        window.Edit2->setText(u"GMF"_qs);
        window.Edit3->setText(u"01"_qs);
        window.ComboBox1->setCurrentIndex(1);
        window.AdvTB1->click();
        // After saving, 取消 and 删除 are expected to be disabled while 保存 stays enabled, so a second
        // 保存 is possible, as a later test uses.
        EXPECT_FALSE(window.AdvTB4->isEnabled());  // 取消
        EXPECT_FALSE(window.AdvTB5->isEnabled());  // 删除
        EXPECT_TRUE(window.AdvTB1->isEnabled());
    });
    const QString after = QDateTime::currentDateTime().toString(kNumberFormat);
    ASSERT_EQ(opened, 1);
    ASSERT_FALSE(m_messages.isEmpty());
    EXPECT_EQ(m_messages.last().text, u"数据保存成功！"_qs);
    EXPECT_EQ(m_messages.last().caption, u"提示"_qs);

    // The seven header columns come first and kLineColumns starts at index 7, so rows[i][7] is
    // CFLR and rows[i][13] is SL.
    const QList<QStringList> rows =
        storedRows(QStringList{u"MBBH"_qs, u"MBMC"_qs, u"PYM"_qs, u"ZDYM"_qs, u"HoldOperator"_qs,
                               u"Operator"_qs, u"SELFLAG"_qs} +
                   kLineColumns);
    ASSERT_EQ(rows.size(), 3);
    const QString number = rows[0][0];
    EXPECT_TRUE(QRegularExpression(u"^\\d{14}$"_qs).match(number).hasMatch()) << number.toStdString();
    EXPECT_GE(number, before);
    EXPECT_LE(number, after);
    for (const QStringList& row : rows)
        EXPECT_EQ(row.mid(0, 7), (QStringList{number, u"感冒方"_qs, u"GMF"_qs, u"01"_qs, u"张伟"_qs,
                                              u"张伟"_qs, u"False"_qs}));
    // The lines in prescription order, each column copied.
    EXPECT_EQ(rows[0].mid(7),
              (QStringList{u"阿莫西林胶囊"_qs, u"0.25g*24粒"_qs, u"tid"_qs, u"0.5"_qs, u"g"_qs, u"1"_qs,
                           u"2"_qs, u"盒"_qs, u"8.9"_qs, u"17.8"_qs, u"口服"_qs}));
    EXPECT_EQ(rows[1][7], u"当归"_qs);
    // kAngelica leaves SL empty, so 70 must come from the prescription window; the faults test
    // writes the same herb with SL 70 given directly.
    EXPECT_EQ(rows[1][13], u"70"_qs);  // the herb's computed quantity
    EXPECT_EQ(rows[2][7], u"黄芪"_qs);
}

TEST_P(SaveTemplateTest, NameAndBothCodesAreNeededAndABlankCounts) {
    struct Case {
        QString name, pinyin, code;
        bool stored;
    };
    // A single blank counts as a name but an empty field does not; every failing case expects the
    // same three-line message, whichever field is empty.
    const QList<Case> cases = {
        {u" "_qs, u"P"_qs, u"C"_qs, true},
        {QString(), u"P"_qs, u"C"_qs, false},
        {u" "_qs, QString(), u"C"_qs, false},  // a name without initials gives no pinyin code
        {u"N"_qs, u"P"_qs, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + "/" + c.pinyin.toStdString() + "/" + c.code.toStdString());
        m_messages.clear();
        const int before = storedCount();
        // Each case saves row 0 again; comparing storedCount before and after tells whether any
        // rows were added.
        save({0}, c.name, c.pinyin, c.code);
        ASSERT_EQ(m_messages.count(), 1);
        if (c.stored) {
            EXPECT_EQ(m_messages.last().text, u"数据保存成功！"_qs);
            EXPECT_EQ(storedRows({u"MBMC"_qs}).last(), QStringList{u" "_qs});
        } else {
            EXPECT_EQ(m_messages.last().text, u"请输入模板名称\r请输入模板拼音码\r请输入模板自定义码"_qs);
            EXPECT_EQ(storedCount(), before);
        }
    }
}

// An empty pinyin code is made from the name (the word's reading for 参 and 术); a code
// typed, even a blank one, stays as it is.
TEST_P(SaveTemplateTest, AnEmptyPinyinCodeIsMadeFromTheName) {
    // In the empty case, 参苓白术散加减2号 yields SLBZSJJ2H, one letter per character with the digit kept;
    // 自拟 and a blank are stored verbatim because something was typed.
    const std::pair<QString, QString> cases[] = {
        {QString(), u"SLBZSJJ2H"_qs},
        {u"自拟"_qs, u"自拟"_qs},
        {u" "_qs, u" "_qs},
    };
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed.toStdString());
        m_messages.clear();
        save({0}, u"参苓白术散加减2号"_qs, typed, u"C"_qs);
        ASSERT_EQ(m_messages.count(), 1);
        EXPECT_EQ(m_messages.last().text, u"数据保存成功！"_qs);
        // last() is expected to be the row this save just added.
        EXPECT_EQ(storedRows({u"PYM"_qs}).last(), QStringList{stored});
    }
}

TEST_P(SaveTemplateTest, DeletedLinesAreNotStoredAndAfterCancelNothingIs) {
    // Rows 0 to 2 are 阿莫西林, 板蓝根 and 当归; deleting the first one in the window leaves the two
    // compared below.
    selectLines({0, 1, 2});
    openSaveWindow([&](TForm_CFMBSAVE& window) {
        window.ADO_YZMB->first();
        window.AdvTB5->click();  // 删除 the first line
        EXPECT_EQ(window.ADO_YZMB->recordCount(), 2);
        window.Edit1->setText(u"方一"_qs);
        window.Edit2->setText(u"FY"_qs);
        window.Edit3->setText(u"1"_qs);
        window.AdvTB1->click();
    });
    EXPECT_EQ(storedRows({u"CFLR"_qs}), (QList<QStringList>{{u"板蓝根颗粒"_qs}, {u"当归"_qs}}));

    m_messages.clear();
    openSaveWindow([&](TForm_CFMBSAVE& window) {
        // 取消 empties the window's lines, so 删除 then has nothing to delete and says so, and 保存
        // still reports success while storedCount stays 2, the first template's rows.
        window.AdvTB4->click();  // 取消
        EXPECT_EQ(window.ADO_YZMB->recordCount(), 0);
        window.AdvTB5->click();
        window.Edit1->setText(u"方二"_qs);
        window.Edit2->setText(u"FE"_qs);
        window.Edit3->setText(u"2"_qs);
        window.AdvTB1->click();
    });
    EXPECT_EQ(m_messages.texts(), (QStringList{u"无记录可删除！"_qs, u"数据保存成功！"_qs}));
    EXPECT_EQ(storedCount(), 2);
}

TEST_P(SaveTemplateTest, SavingAgainRestampsTheSameRowsWithANewNumber) {
    selectLines({0, 2, 3});
    openSaveWindow([&](TForm_CFMBSAVE& window) {
        window.Edit1->setText(u"初稿"_qs);
        window.Edit2->setText(u"CG"_qs);
        window.Edit3->setText(u"1"_qs);
        window.AdvTB1->click();
        // MBXH identifies each row, so comparing it across the two saves shows the rows were
        // updated in place.
        const QList<QStringList> first = storedRows({u"MBXH"_qs, u"MBBH"_qs});
        ASSERT_EQ(first.size(), 3);

        window.Edit1->setText(u"定稿"_qs);
        window.ComboBox1->setCurrentIndex(2);
        window.AdvTB1->click();
        const QList<QStringList> second =
            storedRows({u"MBXH"_qs, u"MBBH"_qs, u"MBMC"_qs, u"HoldOperator"_qs});
        ASSERT_EQ(second.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(second[i][0], first[i][0]);  // the same rows, no copy
            EXPECT_NE(second[i][1], first[i][1]);
            // All three rows share one new number and carry the new name and the owner at index 2,
            // 全院.
            EXPECT_EQ(second[i][1], second[0][1]);
            EXPECT_EQ(second[i].mid(2), (QStringList{u"定稿"_qs, u"全院"_qs}));
        }
    });
}

TEST_P(SaveTemplateTest, ATakenNumberMovesOnToTheNextFreeSecond) {
    // Numbers of the coming seconds are taken already.
    const QDateTime now = QDateTime::currentDateTime();
    // Templates are stored under now, now+1 s and now+2 s, so a save made within this second has
    // to move past them.
    QSet<QString> taken;
    for (int second = 0; second < 3; ++second) {
        const QString number = templates::TemplateNumber::of(now.addSecs(second));
        addTemplate(number, u"旧方"_qs, u"JF"_qs, u"9"_qs, u"全院"_qs, {kIsatis});
        taken.insert(number);
    }
    save({0, 1}, u"新方"_qs, u"XF"_qs, u"1"_qs);
    const QList<QStringList> mine = storedRows({u"MBBH"_qs}, u"WHERE MBMC='新方'"_qs);
    ASSERT_EQ(mine.size(), 2);
    EXPECT_EQ(mine[0], mine[1]);
    EXPECT_FALSE(taken.contains(mine[0][0])) << mine[0][0].toStdString();
    // The number must be greater than now's, which is taken; the parse check rejects a number
    // bumped as plain digits, such as one ending in 60 seconds.
    EXPECT_GT(mine[0][0], templates::TemplateNumber::of(now));
    EXPECT_TRUE(QDateTime::fromString(mine[0][0], kNumberFormat).isValid());

    // The next free second, counted as time: 59 seconds are followed by the next minute.
    addTemplate(u"20240305140759"_qs, u"甲"_qs, u"J"_qs, u"1"_qs, u"全院"_qs, {kIsatis});
    addTemplate(u"20240305140800"_qs, u"乙"_qs, u"Y"_qs, u"2"_qs, u"全院"_qs, {kIsatis});
    const auto at = [](const char* text) {
        return QDateTime::fromString(QString::fromLatin1(text), kNumberFormat);
    };
    // With 14:07:59 and 14:08:00 both taken, firstFree from 14:07:59 steps to 14:08:00 and then
    // 14:08:01; from 14:07:58, which is free, it stays.
    EXPECT_EQ(templates::TemplateNumber::of(templates::TemplateNumber::firstFree(at("20240305140759"))),
              u"20240305140801"_qs);
    EXPECT_EQ(templates::TemplateNumber::of(templates::TemplateNumber::firstFree(at("20240305140758"))),
              u"20240305140758"_qs);
}

TEST_P(SaveTemplateTest, ASaveRacingAnotherForItsNumberGivesWay) {
    selectLines({0, 1, 2});
    QString contested;
    openSaveWindow([&](TForm_CFMBSAVE& window) {
        // Another workstation stores a template under the same number while this one is
        // being stamped, before it is written.
        window.ADO_YZMB->setBeforePost([&] {
            if (!contested.isEmpty()) return;
            contested = window.ADO_YZMB->fieldByName(u"MBBH"_qs).asString();
            addTemplate(contested, u"别处的方"_qs, u"BC"_qs, u"8"_qs, u"外科"_qs, {kIsatis, kAngelica});
        });
        window.Edit1->setText(u"本处的方"_qs);
        window.Edit2->setText(u"BC"_qs);
        window.Edit3->setText(u"1"_qs);
        window.AdvTB1->click();
    });
    ASSERT_FALSE(contested.isEmpty());
    // These two rows are the other template's two lines; this save moved all three of its own rows
    // to a different shared number and still reported success.
    EXPECT_EQ(storedCount(u"WHERE MBBH='"_qs + contested + u"'"_qs), 2);  // the first one keeps it
    const QList<QStringList> mine = storedRows({u"MBBH"_qs}, u"WHERE MBMC='本处的方'"_qs);
    ASSERT_EQ(mine.size(), 3);
    EXPECT_NE(mine[0][0], contested);
    EXPECT_EQ(mine[1], mine[0]);
    EXPECT_EQ(mine[2], mine[0]);
    EXPECT_EQ(m_messages.last().text, u"数据保存成功！"_qs);
}

TEMPLATES_ON_BOTH_BACKENDS(SaveTemplateTest);

// The prescription window's command: no window without a selected line.
class SaveCommandTest : public SaveTemplateTest {};

TEST_P(SaveCommandTest, OpensOnlyForSelectedLinesFromButtonAndMenu) {
    const QString message = u"没有选中处方中的记录，请选中处方中的药品记录！"_qs;
    // Without a selection, neither the button nor triggering N4 opens a window; each shows the
    // same prompt, which gives the two messages.
    EXPECT_EQ(openModal(m_prescription->ADVTB13, [](QDialog*) {}), 0);
    m_prescription->N4->trigger();
    EXPECT_EQ(m_messages.texts(), (QStringList{message, message}));
    EXPECT_EQ(m_messages.last().caption, u"提示"_qs);
    EXPECT_EQ(storedCount(), 0);

    selectLines({1});
    // Takes the place of the modal loop: it shows the dialog, lets it fill, checks that it holds
    // the one selected line and closes it with 0.
    ui::ScopedModalInterceptor modal([](QDialog* dialog) {
        dialog->show();
        QApplication::processEvents();
        EXPECT_EQ(qobject_cast<TForm_CFMBSAVE*>(dialog)->ADO_YZMB->recordCount(), 1);
        return 0;
    });
    m_prescription->N4->trigger();
    EXPECT_EQ(modal.openedClasses(), QStringList{u"TForm_CFMBSAVE"_qs});
    // The window's global pointer is expected to be null again once the dialog has returned.
    EXPECT_EQ(Form_CFMBSAVE, nullptr);
}

TEMPLATES_ON_SQLITE(SaveCommandTest);

}  // namespace
