// Keys of the tool bars, one table across the windows: each case presses the keys on the
// shown, active window and checks what changed. A hidden or greyed button's keys do nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "db/DataSet.h"
#include "faults/FaultWorld.h"
#include "refdata/TForm_ADDRESS.h"
#include "refdata/TForm_DIAGNOSIS.h"
#include "refdata/TForm_NewXtwh.h"
#include "templates/TForm_CFMB.h"
#include "templates/TForm_CFMBSAVE.h"
#include "ui/Guard.h"
#include "ui/ToolBar.h"

namespace faults_test {
namespace {

// What the keys may change: the rows of the window's list and the messages shown.
QString state(const db::DataSet* rows, const FaultWorld& world) {
    return u"rows=%1 "_qs.arg(rows && rows->isActive() ? rows->recordCount() : -1) +
           world.shown().join(u'|');
}

// The window a case presses its keys on, and the list it watches.
struct Opened {
    std::unique_ptr<QDialog> owned;  // empty when the world owns the window
    QDialog* window = nullptr;
    const db::DataSet* rows = nullptr;
};

template <class Window>
Opened own(std::unique_ptr<Window> window, const db::DataSet* rows = nullptr) {
    Window* shown = window.get();
    return {std::move(window), shown, rows};
}

Opened maintenance(FaultWorld& world, const QString& node) {
    TForm_NewXtwh& window = world.openMaintenance(node);
    return {nullptr, &window, window.ADO_Xtwh};
}

Opened diagnoses(FaultWorld&) {
    auto window = std::make_unique<TForm_DIAGNOSIS>();
    const db::DataSet* rows = window->list();
    return own(std::move(window), rows);
}

struct KeyCase {
    const char* name;
    std::function<Opened(FaultWorld&)> open;  // not yet shown
    QKeySequence::StandardKey keys;  // made into keys once the application runs
    QString before;
    QString after;  // the same as before: the keys do nothing
};

const KeyCase kCases[] = {
    {"TemplateSave",
     [](FaultWorld&) {
         auto window = std::make_unique<TForm_CFMB>();
         window->show();
         ui::guard([&] { window->DBGrid1CellClick(); });  // opens the lines of 感冒方
         const db::DataSet* rows = window->ADO_CFMBMX;
         return own(std::move(window), rows);
     },
     QKeySequence::Save, u"rows=1 "_qs, u"rows=1 info: 保存成功!"_qs},
    {"SaveAsTemplateSave",
     [](FaultWorld& world) {
         world.openPrescription();
         return own(std::make_unique<TForm_CFMBSAVE>());
     },
     QKeySequence::Save, u"rows=-1 "_qs, u"rows=-1 info: 请输入模板名称\r请输入模板拼音码\r请输入模板自定义码"_qs},
    {"DiagnosisAdd", diagnoses, QKeySequence::New, u"rows=2 "_qs, u"rows=3 "_qs},
    {"DiagnosisSave", diagnoses, QKeySequence::Save, u"rows=2 "_qs, u"rows=2 info: 保存成功!"_qs},
    {"DiagnosisSaveWhileHidden",
     [](FaultWorld& world) {
         Opened opened = diagnoses(world);
         ui::ToolBar::setButtonVisible(static_cast<TForm_DIAGNOSIS*>(opened.window)->ADVTB7, false);
         return opened;
     },
     QKeySequence::Save, u"rows=2 "_qs, u"rows=2 "_qs},
    {"AddressAdd",
     [](FaultWorld&) {
         auto window = std::make_unique<TForm_ADDRESS>();
         const db::DataSet* rows = window->list();
         return own(std::move(window), rows);
     },
     QKeySequence::New, u"rows=2 "_qs, u"rows=3 "_qs},
    {"MaintenanceAdd", [](FaultWorld& world) { return maintenance(world, u"用药方式"_qs); }, QKeySequence::New,
     u"rows=2 "_qs, u"rows=3 "_qs},
    {"MaintenanceSave", [](FaultWorld& world) { return maintenance(world, u"用药方式"_qs); },
     QKeySequence::Save, u"rows=2 "_qs, u"rows=2 info: 数据保存成功!"_qs},
    {"MaintenanceAddWhileGreyed", [](FaultWorld& world) { return maintenance(world, QString()); },
     QKeySequence::New, u"rows=-1 "_qs, u"rows=-1 "_qs},
};

class ShortcutKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ShortcutKeys, PressTheirButtonOnlyWhileItIsShownAndEnabled) {
    const KeyCase& c = GetParam();
    FaultWorld world(test::Backend::SQLite);
    const Opened opened = c.open(world);
    opened.window->show();
    QApplication::setActiveWindow(opened.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(opened.window));
    world.messages().clear();
    EXPECT_EQ(state(opened.rows, world), c.before);
    QTest::keySequence(opened.window, c.keys);
    EXPECT_EQ(state(opened.rows, world), c.after);
}

TEST(ShortcutKeys, AreNamedInTheButtonsTooltips) {
    FaultWorld world(test::Backend::SQLite);
    TForm_DIAGNOSIS picker;
    EXPECT_EQ(picker.ADVTB1->toolTip(), u"增加（Ctrl+N）"_qs);
    EXPECT_EQ(picker.ADVTB7->toolTip(), u"保存（Ctrl+S）"_qs);
    TForm_CFMB templates;
    EXPECT_EQ(templates.ADVTB7->toolTip(), u"保存（Ctrl+S）"_qs);
}

INSTANTIATE_TEST_SUITE_P(Windows, ShortcutKeys, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace faults_test
