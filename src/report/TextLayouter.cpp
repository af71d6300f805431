/*
 * Breaks text into lines for a font and a width in millimetres, using QTextLayout on the font
 * returned by Fonts::layoutFont. Widths and heights are converted from layout units by
 * kUnitsPerMm. Each paragraph is laid out separately, and line height and ascent come from a
 * per-font cache.
 */
#include "report/TextLayouter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <QTextLayout>

#include "report/Fonts.h"
#include "report/Units.h"

namespace report {

namespace {

struct Metrics {
    double lineHeight;
    double ascent;
};

Metrics metricsOf(const FontSpec& font) {
    // This function-local cache is shared by all calls and never cleared, so each distinct
    // FontSpec is measured once for the life of the program.
    static QHash<FontSpec, Metrics> cache;
    const auto cached = cache.constFind(font);
    if (cached != cache.cend()) return *cached;
    const QFontMetricsF fm(Fonts::layoutFont(font));
    const Metrics metrics{fm.lineSpacing() / kUnitsPerMm, fm.ascent() / kUnitsPerMm};
    cache.insert(font, metrics);
    return metrics;
}

QString withoutTrailingBlanks(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    text.truncate(end);
    return text;
}

void layoutParagraph(const QString& paragraph, const QFont& font, double width, bool wrap,
                     QList<TextLayouter::Line>* lines) {
    // An empty paragraph still yields one empty line, so blank lines keep their height; "a\n\nb"
    // gives three lines.
    if (paragraph.isEmpty()) {
        lines->append(TextLayouter::Line());
        return;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    // With wrapping on, a word wider than the line is broken anywhere instead of overflowing.
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // A negative width is clamped to zero. Without wrapping, the column count equals the
        // paragraph length, so the whole paragraph lands on one line.
        if (wrap)
            line.setLineWidth(qMax(0.0, width * kUnitsPerMm));
        else
            line.setNumColumns(static_cast<int>(paragraph.size()));
        // Trailing blanks are dropped from the stored text, while the width comes from the line's
        // natural text width converted to millimetres.
        lines->append(
            TextLayouter::Line{withoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength())),
                               line.naturalTextWidth() / kUnitsPerMm});
    }
    layout.endLayout();
}

}  // namespace

TextLayouter::Block TextLayouter::layout(const QString& text, const FontSpec& font, double width, bool wrap) {
    const Metrics metrics = metricsOf(font);
    Block block;
    block.lineHeight = metrics.lineHeight;
    block.ascent = metrics.ascent;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    const QFont layoutFont = Fonts::layoutFont(font);
    // Text is split only when it contains a CR or LF. "\r\n" is listed first in the pattern so a
    // CRLF pair counts as a single break, not two.
    const QStringList paragraphs = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
                                       ? text.split(breaks)
                                       : QStringList{text};
    for (const QString& paragraph : paragraphs)
        layoutParagraph(paragraph, layoutFont, width, wrap, &block.lines);
    return block;
}

}  // namespace report
