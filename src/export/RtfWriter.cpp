/*
 * Builds an RTF document that holds the export as a table of bordered cells. layOut turns pixel
 * widths into twips, chooses landscape only when the columns are wider than the portrait text
 * width, and scales them down when they are wider than the page allows. Each row, headings first,
 * repeats its row definition with the cell edges before its cells. escape reduces all cell text to
 * ASCII, so the whole document can be encoded as Latin-1.
 */
#include "export/RtfWriter.h"

#include <algorithm>

#include "export/ExportFile.h"

namespace exporting {

namespace {

// A4 in twips, with margins of 2 cm.
constexpr int kPaperShort = 11906;
constexpr int kPaperLong = 16838;
constexpr int kMargin = 1134;
constexpr int kTwipsPerPixel = 15;  // at 96 pixels to the inch

struct PageLayout {
    bool landscape = false;
    QList<int> edges;  // right edge of each cell, in twips from the left margin
};

PageLayout layOut(const ExportTable& table) {
    QList<int> widths;
    int total = 0;
    for (int c = 0; c < table.columnCount(); ++c) {
        // A zero or negative width still takes one pixel, which is 15 twips.
        widths.append(std::max(1, table.widthOf(c)) * kTwipsPerPixel);
        total += widths.last();
    }
    PageLayout layout;
    // The text width between the margins is 9638 twips in portrait and 14570 in landscape.
    const int portraitWidth = kPaperShort - 2 * kMargin;
    const int landscapeWidth = kPaperLong - 2 * kMargin;
    layout.landscape = total > portraitWidth;
    const int usable = layout.landscape ? landscapeWidth : portraitWidth;
    int edge = 0;
    for (int width : widths) {
        // Example: 10 columns of 100 pixels total 15000 twips, past both widths, so the page turns
        // landscape. Each column scales to 1457 twips, with edges at 1457, 2914 and so on.
        edge += total > usable ? int(qint64(width) * usable / total) : width;
        // No edge falls below its column index plus one, which keeps the edges positive when
        // scaling rounds widths down to zero.
        layout.edges.append(std::max(edge, int(layout.edges.size()) + 1));
    }
    return layout;
}

QString rowDefinition(const PageLayout& layout, bool heading) {
    QString text = QStringLiteral("\\trowd\\trgaph57\\trleft0");
    // \trhdr marks the heading row to repeat at the top of each page.
    if (heading) text += QLatin1String("\\trhdr");
    for (int edge : layout.edges)
        text += QStringLiteral(
                    "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                    "\\clbrdrr\\brdrs\\brdrw10\\cellx%1")
                    .arg(edge);
    return text + QLatin1String("\r\n");
}

QString row(const PageLayout& layout, const ExportTable& table, const QStringList& cells, bool heading) {
    QString text = rowDefinition(layout, heading);
    for (int c = 0; c < table.columnCount(); ++c) {
        text += QLatin1String("\\pard\\intbl");
        // Headings are centred and bold, with bold switched off again before the cell ends.
        // Numeric cells are aligned right and the others left.
        text += heading              ? QLatin1String("\\qc\\b ")
                : table.isNumeric(c) ? QLatin1String("\\qr ")
                                     : QLatin1String("\\ql ");
        // cells.value gives an empty text for a missing cell, so short rows still fill every
        // column.
        text += RtfWriter::escape(cells.value(c));
        text += heading ? QLatin1String("\\b0\\cell\r\n") : QLatin1String("\\cell\r\n");
    }
    return text + QLatin1String("\\row\r\n");
}

}  // namespace

QString RtfWriter::escape(const QString& text) {
    QString out;
    out.reserve(text.size() * 2);
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += QChar(c);
        } else if (c == u'\r') {
            // A CR directly before an LF emits nothing, so CR LF gives a single \line, from the
            // LF.
            if (i + 1 >= text.size() || text.at(i + 1) != u'\n') out += QLatin1String("\\line ");
        } else if (c == u'\n') {
            out += QLatin1String("\\line ");
        } else if (c == u'\t') {
            out += QLatin1String("\\tab ");
        } else if (c < 0x20) {
            // Other control characters have no place in a cell.
        } else if (c < 0x80) {
            out += QChar(c);
        } else {
            // RTF takes the code unit as a signed 16-bit number; '?' is the fallback for
            // readers that know no Unicode (one character, as \uc1 says).
            out += QStringLiteral("\\u%1?").arg(int(qint16(c)));
        }
    }
    return out;
}

QByteArray RtfWriter::build(const ExportTable& table) {
    const PageLayout layout = layOut(table);
    QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\r\n"
        "{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5{\\*\\falt SimSun};}}\r\n");
    if (layout.landscape)
        rtf += QStringLiteral("\\landscape\\paperw%1\\paperh%2").arg(kPaperLong).arg(kPaperShort);
    else
        rtf += QStringLiteral("\\paperw%1\\paperh%2").arg(kPaperShort).arg(kPaperLong);
    rtf += QStringLiteral("\\margl%1\\margr%1\\margt%1\\margb%1\r\n").arg(kMargin);
    // \fs18 sets 9 points, the same size as the HTML export's 9pt.
    rtf += QLatin1String("\\viewkind1\\pard\\plain\\f0\\fs18\r\n");
    rtf += row(layout, table, table.titles, true);
    for (const QStringList& cells : table.rows) rtf += row(layout, table, cells, false);
    rtf += QLatin1String("\\pard\\par\r\n}\r\n");
    // After escape every character here is ASCII, so encoding as Latin-1 loses nothing.
    return rtf.toLatin1();
}

void RtfWriter::write(const ExportTable& table, const QString& fileName) {
    ExportFile::save(fileName, build(table));
}

}  // namespace exporting
