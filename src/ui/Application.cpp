/*
 * Sets up the application's look for Chinese text. Font files are registered when present, and
 * common Chinese and UI font names are mapped onto a Song-style face and a sans face found on the
 * system. The Chinese Qt base translation is installed, and the Fusion style, a light blue-grey
 * palette, a 9-point UI font and an icon theme are applied. `setUpApplication` runs these steps in
 * that order, and `songFamily`/`songFont` give other code the Song-style face.
 */
#include "ui/Application.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>

namespace ui {

namespace {

const QString kUiFontFile = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
const QString kSongFontFile = QStringLiteral("/usr/share/fonts/truetype/arphic/uming.ttc");
const QString kUiFamily = QStringLiteral("WenQuanYi Micro Hei");
const QString kSongFamily = QStringLiteral("AR PL UMing CN");

// Families with Noto in their name are passed over when a Song-style face is guessed.
bool isNoto(const QString& family) { return family.contains(QLatin1String("Noto"), Qt::CaseInsensitive); }

// Prefers the exact family of the Song font file, then the first other family whose name contains
// Ming, Song or 宋. Otherwise it falls back to the UI family, so it always yields a name.
QString findSongFamily() {
    const QStringList families = QFontDatabase::families();
    if (families.contains(kSongFamily)) return kSongFamily;
    for (const QString& family : families) {
        if (isNoto(family)) continue;
        if (family.contains(QLatin1String("Ming"), Qt::CaseInsensitive) ||
            family.contains(QLatin1String("Song"), Qt::CaseInsensitive) ||
            family.contains(QLatin1String("宋")))
            return family;
    }
    return uiFamily();
}

QPalette officePalette() {
    QPalette palette;
    const QColor window(240, 243, 248);
    const QColor text(30, 30, 30);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(246, 248, 252));
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(233, 238, 246));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(226, 231, 239));
    palette.setColor(QPalette::Mid, QColor(184, 192, 204));
    palette.setColor(QPalette::Dark, QColor(150, 160, 175));
    palette.setColor(QPalette::Shadow, QColor(110, 118, 130));
    palette.setColor(QPalette::Highlight, QColor(51, 122, 204));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0, 84, 166));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 150));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 150, 150));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(150, 150, 150));
    // Disabled fields take the window colour as their background.
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    return palette;
}

void setUpIconTheme() {
    QStringList paths = QIcon::themeSearchPaths();
    // The system icon folder is added only once, after Qt's own search paths.
    if (!paths.contains(QStringLiteral("/usr/share/icons"))) paths.append(QStringLiteral("/usr/share/icons"));
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

}  // namespace

QString productTitle() { return QStringLiteral("门诊电子处方系统"); }

void registerFonts() {
    // Runs once per process; `songFamily` calls it too, so whichever is called first registers the
    // fonts.
    static bool done = false;
    if (done) return;
    done = true;
    // Missing files are skipped, and the families then come from whatever is installed.
    for (const QString& file : {kUiFontFile, kSongFontFile})
        if (QFile::exists(file)) QFontDatabase::addApplicationFont(file);
    const QString song = findSongFamily();
    const QString hei = uiFamily();
    for (const char* name : {"宋体", "新宋体", "SimSun", "NSimSun", "仿宋", "楷体"})
        QFont::insertSubstitution(QString::fromUtf8(name), song);
    for (const char* name : {"黑体", "微软雅黑", "SimHei", "Microsoft YaHei", "MS Sans Serif", "Tahoma"})
        QFont::insertSubstitution(QString::fromUtf8(name), hei);
    // Glyphs a face lacks are taken from the other Chinese face rather than from whatever
    // fontconfig would pick.
    QFont::insertSubstitution(hei, song);
    QFont::insertSubstitution(song, hei);
}

QString uiFamily() {
    // Falls back to the application's current font family when the UI face is not installed.
    return QFontDatabase::families().contains(kUiFamily) ? kUiFamily : QApplication::font().family();
}

QString songFamily() {
    registerFonts();
    // The family is found once, after registration, and kept for the rest of the process.
    static const QString family = findSongFamily();
    return family;
}

QFont songFont(int pixelSize) {
    QFont font(songFamily());
    font.setPixelSize(pixelSize);
    return font;
}

bool installQtTranslations(QCoreApplication& app) {
    const QString name = QStringLiteral("qtbaseTranslator");
    // A translator already installed under this object name means an earlier call succeeded, so it
    // returns true without loading again.
    if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly)) return true;
    // The default locale becomes Chinese (China) even if loading then fails.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* translator = new QTranslator(&app);
    translator->setObjectName(name);
    // If loading or installing fails, the translator is deleted and false returned;
    // `setUpApplication` does not check the result.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

void setUpApplication(QApplication& app) {
    registerFonts();
    installQtTranslations(app);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(officePalette());
    QFont font(uiFamily());
    font.setPointSize(9);
    app.setFont(font);
    setUpIconTheme();
}

}  // namespace ui
