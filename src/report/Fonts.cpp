/*
 * Maps the family names in templates onto two installed Chinese faces, so layout does not depend
 * on the system's fallback. registerFonts adds the two font files to Qt's database once, and only
 * when their family is missing. songFamily and heiFamily call it and then choose a face once per
 * process, falling back from Song to Hei to the application font. resolveFamily classifies a name
 * by fixed lists and caches the result per exact name, and layoutFont builds and caches the QFont
 * used in layout units.
 */
#include "report/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#include "report/Error.h"
#include "report/Units.h"

namespace report {

namespace {

const QString kSongFamily = QStringLiteral("AR PL UMing CN");
const QString kHeiFamily = QStringLiteral("WenQuanYi Micro Hei");

// Names that map to the Song face, compared after trimming and ignoring case; they include
// Fangsong, Kai and serif names.
const char* const kSongNames[] = {
    "宋体",     "新宋体", "仿宋",    "仿宋_GB2312", "楷体",  "楷体_GB2312", "华文宋体", "华文仿宋",
    "华文楷体", "SimSun", "NSimSun", "FangSong",    "KaiTi", "serif",       "Song",     "Times New Roman"};
const char* const kHeiNames[] = {"黑体",    "微软雅黑", "幼圆",       "华文细黑", "SimHei", "Microsoft YaHei",
                                 "YouYuan", "sans",     "sans-serif", "Arial",    "Tahoma", "MS Sans Serif",
                                 "Verdana"};

// An installed Noto face found by name is not used; resolveFamily puts the Song face in its place.
bool isNoto(const QString& family) {
    return family.contains(QLatin1String("Noto"), Qt::CaseInsensitive);
}

bool inList(const QString& name, const char* const* begin, const char* const* end) {
    for (auto it = begin; it != end; ++it)
        if (name.compare(QString::fromUtf8(*it), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Returns the database's own spelling of a case-insensitive match, or an empty string when none is
// installed.
QString installedFamily(const QString& name) {
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families)
        if (family.compare(name, Qt::CaseInsensitive) == 0) return family;
    return {};
}

}  // namespace

QString Fonts::songFile() {
    return QStringLiteral("/usr/share/fonts/truetype/arphic/uming.ttc");
}
QString Fonts::heiFile() {
    return QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
}

void Fonts::registerFonts() {
    // The flag is set only after the application check, so a call made before QGuiApplication
    // exists throws and can be retried later; after that, later calls return at once even if a
    // file was missing.
    static bool done = false;
    if (done) return;
    if (!QGuiApplication::instance()) throw Error(QStringLiteral("报表需要先创建图形应用程序对象"));
    done = true;
    const QStringList families = QFontDatabase::families();
    // A file is added only when its family is not listed yet and the file exists; a missing file
    // is skipped without error, and the family lookups fall back.
    if (!families.contains(kSongFamily) && QFile::exists(songFile()))
        QFontDatabase::addApplicationFont(songFile());
    if (!families.contains(kHeiFamily) && QFile::exists(heiFile()))
        QFontDatabase::addApplicationFont(heiFile());
}

QString Fonts::songFamily() {
    registerFonts();
    // Chosen on the first call and kept, so fonts registered afterwards do not change the result.
    static const QString family = [] {
        if (!installedFamily(kSongFamily).isEmpty()) return kSongFamily;
        if (!installedFamily(kHeiFamily).isEmpty()) return kHeiFamily;
        return QGuiApplication::font().family();
    }();
    return family;
}

QString Fonts::heiFamily() {
    registerFonts();
    // When the Hei face is not installed, Hei names resolve to the same face as Song.
    static const QString family = installedFamily(kHeiFamily).isEmpty() ? songFamily() : kHeiFamily;
    return family;
}

QString Fonts::resolveFamily(const QString& name) {
    // Keyed by the untrimmed name, so " 宋体" and "宋体" are separate entries that resolve alike.
    static QHash<QString, QString> cache;
    const auto cached = cache.constFind(name);
    if (cached != cache.cend()) return *cached;
    const QString trimmed = name.trimmed();
    QString family;
    // An empty or blank name counts as Song.
    if (trimmed.isEmpty() || inList(trimmed, std::begin(kSongNames), std::end(kSongNames))) {
        family = songFamily();
    } else if (inList(trimmed, std::begin(kHeiNames), std::end(kHeiNames))) {
        family = heiFamily();
    } else {
        registerFonts();
        family = installedFamily(trimmed);
        // E.g. a family that is not installed, or a Noto face, falls back to the Song face.
        if (family.isEmpty() || isNoto(family)) family = songFamily();
    }
    cache.insert(name, family);
    return family;
}

int Fonts::pixelSize(double points) {
    // Points become millimetres and then layout units, rounded and never below 1, so a 0 pt font
    // still gets a pixel size of 1.
    return qMax(1, qRound(pointsToMm(points) * kUnitsPerMm));
}

QFont Fonts::layoutFont(const FontSpec& spec) {
    // Cached per whole FontSpec through its qHash overload; spec.family is used as given and is
    // not resolved here.
    static QHash<FontSpec, QFont> cache;
    const auto cached = cache.constFind(spec);
    if (cached != cache.cend()) return *cached;
    QFont font(spec.family);
    // A glyph missing from one Chinese face is taken from the other, never from whatever
    // the system would pick.
    font.setFamilies({spec.family, songFamily(), heiFamily()});
    font.setPixelSize(pixelSize(spec.size));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    // With no hinting and a preference for outlines, glyph shapes are not snapped to a device
    // grid.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    cache.insert(spec, font);
    return font;
}

}  // namespace report
