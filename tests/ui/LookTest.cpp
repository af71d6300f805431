/*
 * Checks the program's look after ui::setUpApplication: the style, fonts and icon theme, icons
 * that render at 32 pixels whether they come from the theme or are painted, tool-bar buttons whose
 * visibility survives relayout, the sizes and light or dark areas of the artwork, and screenshots
 * saved as PNG. Each test calls setUpLook first, so it does not depend on which test ran before
 * it. Whether a picture is blank is judged by distinctPixels, which counts pixels that differ
 * clearly from the top-left one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "ui/Application.h"
#include "ui/Artwork.h"
#include "ui/Icons.h"
#include "ui/Screenshot.h"
#include "ui/ToolBar.h"

namespace {

void setUpLook() {
    ui::setUpApplication(*qApp);
}

// How many pixels differ clearly from the first one: a picture that is all one colour
// (or all transparent) has none.
int distinctPixels(const QImage& image) {
    // The top-left pixel is the reference. The four channel differences are summed and compared
    // with 60: against a transparent (0,0,0,0) corner, opaque black (0,0,0,255) differs by 255 and
    // counts, while (20,20,15,0) differs by 55 and does not.
    const QRgb first = image.pixel(0, 0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAbs(qRed(p) - qRed(first)) + qAbs(qGreen(p) - qGreen(first)) +
                    qAbs(qBlue(p) - qBlue(first)) + qAbs(qAlpha(p) - qAlpha(first)) >
                60)
                ++count;
        }
    return count;
}

}  // namespace

TEST(Look, ApplicationUsesFusionTheChineseFontsAndTheIconTheme) {
    setUpLook();
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(QApplication::font().pointSize(), 9);
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("Adwaita"));

    const QFont song = ui::songFont(13);
    EXPECT_EQ(song.pixelSize(), 13);
    // QFontInfo reports the family actually resolved, not the one requested, so this checks that
    // the face is installed and matched.
    EXPECT_EQ(QFontInfo(song).family(), QStringLiteral("AR PL UMing CN"));
    // Windows name the Song face "宋体": it resolves to the same face.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("宋体"))).family(), QStringLiteral("AR PL UMing CN"));
    // Guards against the application font resolving to a Noto face instead of the requested one.
    EXPECT_FALSE(QFontInfo(QApplication::font()).family().contains(QStringLiteral("Noto")));
}

TEST(Look, ThemeIconsAndPaintedFallbacksRenderAt32Pixels) {
    setUpLook();
    for (const char* name :
         {"document-new", "document-save", "edit-delete", "document-print", "application-exit", "edit-find",
          "system-search", "edit-undo", "list-add", "list-remove", "window-close", "no-such-icon-anywhere"}) {
        const QIcon icon = ui::icon(QString::fromLatin1(name));
        const QImage image = icon.pixmap(32, 32).toImage();
        // QIcon::pixmap may return a smaller pixmap than asked for, so the exact size is checked.
        EXPECT_EQ(image.size(), QSize(32, 32)) << name;
        EXPECT_GT(distinctPixels(image), 40) << name;
    }
    // Calls the painted fallback directly, so it is checked even when the theme supplies
    // edit-delete.
    EXPECT_GT(distinctPixels(ui::paintedIcon(QStringLiteral("edit-delete"), 32).toImage()), 40);
}

TEST(Look, ToolBarButtonsShowTheCaptionUnderA32PixelGlyph) {
    setUpLook();
    QMainWindow window;
    QToolBar* bar = window.addToolBar(QStringLiteral("AdvToolBar1"));
    ui::ToolBar::setUp(bar);
    QToolButton* prescriptions = ui::ToolBar::addButton(bar, "ADVTB1", "门诊处方", "document-new");
    // The trailing false makes this button start hidden, as the visibility checks below expect.
    QToolButton* charges = ui::ToolBar::addButton(bar, "ADVTB2", "门诊收费", "document-save", false);
    QToolButton* exit = ui::ToolBar::addButton(bar, "ADVTB99", "退出", "application-exit");
    window.resize(600, 300);
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(prescriptions->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(prescriptions->iconSize(), QSize(32, 32));
    EXPECT_EQ(ui::ToolBar::button(bar, QStringLiteral("ADVTB99")), exit);
    EXPECT_TRUE(prescriptions->isVisible());
    EXPECT_FALSE(charges->isVisible());
    // The glyph and caption are stacked: with a 15-pixel font line the button must be taller than
    // 47.
    EXPECT_GT(exit->height(), 32 + prescriptions->fontMetrics().height());

    // The bar lays its buttons out again (a resize, another button): the hidden one stays hidden.
    window.resize(700, 300);
    bar->addAction(QStringLiteral("more"));
    QApplication::processEvents();
    EXPECT_FALSE(charges->isVisible());
    EXPECT_FALSE(ui::ToolBar::isButtonVisible(charges));

    // Visibility changes in both directions, and a hidden button stays hidden through a later
    // resize.
    ui::ToolBar::setButtonVisible(charges, true);
    QApplication::processEvents();
    EXPECT_TRUE(charges->isVisible());
    ui::ToolBar::setButtonVisible(prescriptions, false);
    window.resize(650, 300);
    QApplication::processEvents();
    EXPECT_FALSE(prescriptions->isVisible());

    exit->setEnabled(false);
    QApplication::processEvents();
    EXPECT_FALSE(exit->isEnabled());
}

TEST(Look, LoginArtworkHasItsDesignSizeAndALightPanelBehindTheBoxes) {
    setUpLook();
    const QImage login = ui::loginBackground().toImage();
    // ASSERT stops the test before the fixed pixel coordinates below are read from an image of
    // another size.
    ASSERT_EQ(login.size(), QSize(610, 370));
    // The boxes stand on a light panel; the title stands on the dark blue top.
    const QColor panel = login.pixelColor(435, 232);
    // QColor lightness runs from 0 to 255, so above 220 is near white and below 140 is dark.
    EXPECT_GT(panel.lightness(), 220);
    EXPECT_LT(login.pixelColor(20, 20).lightness(), 140);
    // Something is written left of each box.
    for (int y : {152, 181, 211}) {
        int dark = 0;
        // Scans 52 pixels to the left of each box; more than two darker than 160 counts as written
        // text.
        for (int x = 330; x < 382; ++x) dark += login.pixelColor(x, y).lightness() < 160 ? 1 : 0;
        EXPECT_GT(dark, 2) << y;
    }
}

TEST(Look, DeskArtworkFillsAnySize) {
    setUpLook();
    for (const QSize size : {QSize(737, 455), QSize(1920, 1000), QSize(300, 900), QSize(1, 1)}) {
        const QImage desk = ui::mainDesk(size).toImage();
        EXPECT_EQ(desk.size(), size);
        // Only the 1x1 case skips the contrast check. For 737x455 more than 16766 pixels (335335 /
        // 20) must differ from the corner.
        if (size.width() > 100) {
            EXPECT_GT(distinctPixels(desk), size.width() * size.height() / 20);
        }
    }
}

TEST(Look, ScreenshotSavesTheWindowAsPng) {
    setUpLook();
    QTemporaryDir dir;
    QLabel label(QStringLiteral("门诊电子处方系统"));
    label.resize(240, 60);
    // The subfolders do not exist yet; saveScreenshot must create them and still return true.
    const QString file = dir.filePath(QStringLiteral("shots/sub/login.png"));
    ASSERT_TRUE(ui::saveScreenshot(&label, file));
    const QImage image(file);
    EXPECT_EQ(image.size(), QSize(240, 60));
    EXPECT_GT(distinctPixels(image), 50);
    // A null widget gives false rather than a file.
    EXPECT_FALSE(ui::saveScreenshot(nullptr, file));
}
