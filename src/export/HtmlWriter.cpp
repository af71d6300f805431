/*
 * Builds the HTML export as one UTF-8 string. It holds a fixed head with styles, a header row of
 * titles with each column's pixel width, then the body rows, with each cell escaped by cellHtml.
 * Numeric columns get the right-aligned class n.
 */
#include "export/HtmlWriter.h"

#include "export/ExportFile.h"

namespace exporting {

namespace {

const char* const kHead =
    "<!DOCTYPE html>\r\n"
    "<html>\r\n"
    "<head>\r\n"
    "<meta charset=\"utf-8\">\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
    "<title>导出文件</title>\r\n"
    "<style>\r\n"
    "table { border-collapse: collapse; font-family: \"宋体\", SimSun, serif; font-size: 9pt; }\r\n"
    "th, td { border: 1px solid #808080; padding: 2px 4px; white-space: nowrap; }\r\n"
    "th { background: #e8e8e8; }\r\n"
    "td.n { text-align: right; }\r\n"
    "</style>\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "<table>\r\n";

const char* const kTail = "</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n";

// The cell's text with the characters HTML gives a meaning escaped; an empty cell keeps
// its borders with a no-break space.
QString cellHtml(const QString& text) {
    if (text.isEmpty()) return QStringLiteral("&nbsp;");
    QString html = text.toHtmlEscaped();
    // CR LF is replaced before a lone LF, so a Windows line break gives one <br>, not two. A lone
    // CR is left as it is.
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    html.replace(u'\n', QLatin1String("<br>"));
    return html;
}

}  // namespace

QByteArray HtmlWriter::build(const ExportTable& table) {
    QString html = QString::fromUtf8(kHead);
    html += QLatin1String("<thead>\r\n<tr>");
    // Widths come from widthOf, which gives 64 pixels for a column with no width set.
    for (int c = 0; c < table.columnCount(); ++c)
        html += QStringLiteral("<th style=\"width:%1px\">").arg(table.widthOf(c)) +
                cellHtml(table.titles.at(c)) + QLatin1String("</th>");
    html += QLatin1String("</tr>\r\n</thead>\r\n<tbody>\r\n");
    for (const QStringList& row : table.rows) {
        html += QLatin1String("<tr>");
        for (int c = 0; c < table.columnCount(); ++c) {
            html += table.isNumeric(c) ? QLatin1String("<td class=\"n\">") : QLatin1String("<td>");
            // value() gives an empty text for a row shorter than the titles, and that shows as a
            // no-break space. Cells past the title count are not written.
            html += cellHtml(row.value(c));
            html += QLatin1String("</td>");
        }
        html += QLatin1String("</tr>\r\n");
    }
    html += QString::fromUtf8(kTail);
    return html.toUtf8();
}

void HtmlWriter::write(const ExportTable& table, const QString& fileName) {
    ExportFile::save(fileName, build(table));
}

}  // namespace exporting
