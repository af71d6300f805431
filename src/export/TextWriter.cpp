/*
 * Serialises an export table as tab-separated text. The titles and then each row go through
 * appendLine, which cleans the cells, joins them with tabs and ends the line. build puts the
 * prefix bytes before the UTF-8 text, and write hands the result to ExportFile.
 */
#include "export/TextWriter.h"

#include "export/ExportFile.h"

namespace exporting {

namespace {

QString cellText(QString text) {
    for (QChar& c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    return text;
}

void appendLine(QString& out, const QStringList& cells) {
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0) out += u'\t';
        out += cellText(cells.at(i));
    }
    out += QLatin1String("\r\n");
}

}  // namespace

QByteArray TextWriter::build(const ExportTable& table) {
    QString text;
    appendLine(text, table.titles);
    for (const QStringList& row : table.rows) appendLine(text, row);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void TextWriter::write(const ExportTable& table, const QString& fileName) {
    ExportFile::save(fileName, build(table));
}

}  // namespace exporting
