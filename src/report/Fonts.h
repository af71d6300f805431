#pragma once

#include <QFont>
#include <QString>

#include "report/FontSpec.h"

namespace report {

// The faces printed texts use. The engine registers the Chinese font files of the Debian
// packages it depends on (AR PL UMing for the Song face "宋体", WenQuanYi Micro Hei for
// the Hei face) and maps every family a template names onto an installed face, so no text
// depends on the system's fallback choice.
class Fonts {
public:
    static QString songFile();
    static QString heiFile();

    // Registers the two font files once; needs a QGuiApplication.
    static void registerFonts();

    static QString songFamily();
    static QString heiFamily();

    // The installed face that stands for a template's family name: "宋体" and the other
    // Song, Fangsong and Kai names -> the Song face; "黑体", "微软雅黑" and sans names ->
    // the Hei face; an installed face by its own name; anything else -> the Song face.
    static QString resolveFamily(const QString& name);

    // The font for measuring and drawing in layout units (hundredths of a millimetre).
    // spec.family must already be resolved.
    static QFont layoutFont(const FontSpec& spec);
    static int pixelSize(double points);
};

}  // namespace report
