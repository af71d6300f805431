// The working windows, one table: each opens at its described size, can be maximised and
// resized with its grid or preview growing along, and reopens at the size and place it was
// closed with on this workstation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QSplitter>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "faults/FaultWorld.h"
#include "printing/TForm_PRINT.h"
#include "refdata/TForm_ADDRESS.h"
#include "refdata/TForm_DIAGNOSIS.h"
#include "refdata/TForm_HZXXCX.h"
#include "refdata/TForm_NewXtwh.h"
#include "report/Preview.h"
#include "templates/TForm_CFMB.h"
#include "templates/TForm_CFMBSAVE.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/WindowPlacement.h"

namespace faults_test {
namespace {

struct WorkingWindow {
    const char* name;
    QSize described;
    // Makes the window, not yet shown, with the prescription window open as its opener.
    std::function<std::unique_ptr<QDialog>(TForm_CFLR&)> make;
    // What grows with the window once it is shown.
    std::function<QWidget*(QDialog&)> body;
};

template <class Window>
std::function<QWidget*(QDialog&)> grid(ui::DataGrid* Window::*member) {
    return [member](QDialog& window) { return static_cast<Window&>(window).*member; };
}

template <class Window>
std::unique_ptr<QDialog> plain(TForm_CFLR&) {
    return std::make_unique<Window>();
}

const WorkingWindow kWindows[] = {
    // The line grid and the lookup lists below it share the line page's growth.
    {"TForm_CFLR", {879, 630}, plain<TForm_CFLR>,
     [](QDialog& window) -> QWidget* { return static_cast<TForm_CFLR&>(window).Splitter1; }},
    {"TForm_NewXtwh", {1024, 700},
     [](TForm_CFLR&) -> std::unique_ptr<QDialog> {
         auto window = std::make_unique<TForm_NewXtwh>();
         Form_NewXtwh = window.get();
         return window;
     },
     [](QDialog& dialog) -> QWidget* {
         auto& window = static_cast<TForm_NewXtwh&>(dialog);
         window.TreeView1->setCurrentItem(
             window.TreeView1->findItems(u"用药方式"_qs, Qt::MatchExactly | Qt::MatchRecursive).constFirst());
         ui::guard([&] { window.TreeView1Click(); });
         return window.DBGridEh1;
     }},
    {"TForm_CFMB", {1160, 620}, plain<TForm_CFMB>, grid(&TForm_CFMB::DBGridEh1)},
    {"TForm_CFMBSAVE", {780, 460}, plain<TForm_CFMBSAVE>, grid(&TForm_CFMBSAVE::DBGridEh1)},
    {"TForm_HZXXCX", {837, 458}, plain<TForm_HZXXCX>, grid(&TForm_HZXXCX::DBGridEh1)},
    {"TForm_DIAGNOSIS", {618, 449}, plain<TForm_DIAGNOSIS>, grid(&TForm_DIAGNOSIS::DBGridEh1)},
    {"TForm_ADDRESS", {646, 446}, plain<TForm_ADDRESS>, grid(&TForm_ADDRESS::DBGridEh1)},
    {"TForm_PRINT", {860, 720},
     [](TForm_CFLR& prescription) -> std::unique_ptr<QDialog> {
         PrintMode.clear();  // no action: an empty preview
         return std::make_unique<TForm_PRINT>(&prescription, &prescription);
     },
     [](QDialog& window) -> QWidget* { return static_cast<TForm_PRINT&>(window).RMPreview1; }},
};

class WorkingWindows : public ::testing::TestWithParam<WorkingWindow> {
protected:
    void SetUp() override {
        m_oldRoot = qgetenv("MZCF_ROOT");
        qputenv("MZCF_ROOT", QFile::encodeName(m_root.path()));
        m_prescription = &m_world.openPrescription();
    }
    void TearDown() override {
        Form_NewXtwh = nullptr;
        qputenv("MZCF_ROOT", m_oldRoot);
    }

    std::unique_ptr<QDialog> open() {
        std::unique_ptr<QDialog> window = GetParam().make(*m_prescription);
        window->show();
        QApplication::processEvents();
        return window;
    }

    FaultWorld m_world{test::Backend::SQLite};
    TForm_CFLR* m_prescription = nullptr;  // the opener, open for the whole test

private:
    QTemporaryDir m_root;  // the workstation's window places are the test's own
    QByteArray m_oldRoot;
};

TEST_P(WorkingWindows, OpenAtTheDescribedSizeAndGrowWithTheirBody) {
    const std::unique_ptr<QDialog> window = open();
    EXPECT_EQ(window->size(), GetParam().described);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_LT(window->minimumWidth(), GetParam().described.width());
    EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    QWidget* body = GetParam().body(*window);
    QApplication::processEvents();
    const QSize before = body->size();
    window->resize(window->size() + QSize(200, 150));
    QApplication::processEvents();
    EXPECT_GE(body->width(), before.width() + 150) << "width " << before.width();
    EXPECT_GE(body->height(), before.height() + 100) << "height " << before.height();
}

TEST_P(WorkingWindows, ReopenWithTheSizeAndPlaceTheyWereClosedWith) {
    const QSize larger = GetParam().described + QSize(60, 40);
    {
        const std::unique_ptr<QDialog> window = open();
        window->resize(larger);
        window->move(30, 20);
        window->close();
    }
    const std::unique_ptr<QDialog> window = open();
    EXPECT_EQ(window->size(), larger);
    EXPECT_EQ(window->pos(), QPoint(30, 20));
}

INSTANTIATE_TEST_SUITE_P(Windows, WorkingWindows, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WorkingWindow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace faults_test
