#pragma once

#include <QList>
#include <QString>

#include "report/FontSpec.h"

namespace report {

// Breaks a text into lines for a width, measured with the layout font (see Fonts) so the
// result does not depend on any output device. Lines break at word boundaries by the
// Unicode rules, which allow a break between any two Chinese characters (but keep "，" and
// "。" off the start of a line), and anywhere inside a word too long for the width. A
// carriage return, a line feed or both start a new line.
class TextLayouter {
public:
    struct Line {
        QString text;
        double width = 0;  // mm, without trailing blanks
    };
    struct Block {
        QList<Line> lines;
        double lineHeight = 0;  // mm, baseline to baseline
        double ascent = 0;      // mm
        double height() const { return lineHeight * static_cast<double>(lines.size()); }
    };

    // `font.family` must be resolved; `width` in mm; without wrapping only line breaks in
    // the text start new lines.
    static Block layout(const QString& text, const FontSpec& font, double width, bool wrap);
};

}  // namespace report
