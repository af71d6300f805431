// Where a working window opens: as described the first time, then as it was last closed on
// this workstation; a place no screen shows any more falls back to the described one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

#include "platform/Paths.h"
#include "platform/ScratchEnvironment.h"
#include "platform/WorkstationSettings.h"
#include "ui/WindowPlacement.h"

namespace {

const QSize kDescribed(500, 360);

// A working window as the program's are: described size, centred, a list that grows with it.
class ListWindow : public QDialog {
    Q_OBJECT
public:
    ListWindow() {
        list = new QListWidget(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(list, 1);
        resize(kDescribed);
        move(describedPlace());
        ui::WindowPlacement::remember(this);
    }
    static QPoint describedPlace() {
        return QGuiApplication::primaryScreen()->availableGeometry().center() -
               QPoint(kDescribed.width() / 2, kDescribed.height() / 2);
    }
    QListWidget* list;
};

class WindowPlacementTest : public ::testing::Test {
protected:
    // The root folder, and so the workstation file, is the test's own.
    platform_test::ScratchEnvironment env;

    static std::unique_ptr<ListWindow> open() {
        auto window = std::make_unique<ListWindow>();
        window->show();
        QApplication::processEvents();
        return window;
    }
};

TEST_F(WindowPlacementTest, AWindowReopensAsItWasClosed) {
    EXPECT_EQ(open()->geometry().size(), kDescribed);
    {
        auto window = open();
        window->resize(640, 420);
        window->move(20, 30);
        window->close();
    }
    auto window = open();
    EXPECT_EQ(window->size(), QSize(640, 420));
    EXPECT_EQ(window->pos(), QPoint(20, 30));
    EXPECT_TRUE(QFile::exists(platform::Paths::workstationFile()));
    EXPECT_TRUE(platform::Paths::workstationFile().startsWith(env.rootFolder() + u"/MZCFData/"_qs));
}

TEST_F(WindowPlacementTest, AMaximisedWindowReopensMaximisedAndKeepsItsNormalSize) {
    {
        auto window = open();
        window->resize(600, 400);
        window->move(10, 10);
        window->hide();
        window->showMaximized();
        QApplication::processEvents();
        window->close();
    }
    auto window = open();
    EXPECT_TRUE(window->isMaximized());
    window->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(600, 400));
}

TEST_F(WindowPlacementTest, APlaceNoScreenShowsFallsBackToTheDescribedSizeCentred) {
    const QRect screens = QGuiApplication::primaryScreen()->virtualGeometry();
    const QRect offScreen[] = {
        QRect(screens.right() + 200, 40, 600, 400),   // beyond the right edge
        QRect(40, screens.bottom() + 10, 600, 400),  // below the bottom
        QRect(-590, 40, 600, 400),                    // 10 pixels of the caption left
        QRect(40, -300, 600, 400),                    // the caption above the screen
    };
    for (const QRect& place : offScreen) {
        {
            platform::WorkstationSettings settings;
            settings.setValue(u"Windows"_qs, u"ListWindow/geometry"_qs, place);
            ASSERT_TRUE(settings.sync());
        }
        EXPECT_FALSE(ui::WindowPlacement::onScreen(place));
        const auto window = open();
        EXPECT_EQ(window->size(), kDescribed) << place.x() << ',' << place.y();
        EXPECT_EQ(window->pos(), ListWindow::describedPlace()) << place.x() << ',' << place.y();
        window->hide();  // keeps the described place for the next case
    }
}

TEST_F(WindowPlacementTest, TheListGrowsWithItsWindow) {
    const auto window = open();
    const QSize before = window->list->size();
    window->resize(kDescribed + QSize(200, 150));
    QApplication::processEvents();
    EXPECT_EQ(window->list->size(), before + QSize(200, 150));
}

TEST_F(WindowPlacementTest, WhileOffWindowsKeepTheirDescribedPlaceAndNothingIsSaved) {
    {
        auto window = open();
        window->resize(640, 420);
        window->close();
    }
    ui::WindowPlacement::setEnabled(false);
    {
        auto window = open();
        EXPECT_EQ(window->size(), kDescribed);
        window->resize(700, 500);
        window->close();
    }
    ui::WindowPlacement::setEnabled(true);
    EXPECT_EQ(open()->size(), QSize(640, 420));
}

}  // namespace

#include "WindowPlacementTest.moc"
