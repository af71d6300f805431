#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

#include "export/ImportTable.h"

namespace exporting {

// Delimited text: comma-separated values as spreadsheets save them, and the tab-separated
// text of our own export. The encoding is UTF-8 when the bytes are valid UTF-8 (with or
// without a byte-order mark), else GBK, the code page Chinese spreadsheets save text in.
// The separator is a tab when the first line holds more tabs than commas, else a comma.
// A field that begins with a double quote runs to the closing quote, may hold separators
// and line breaks, and writes a quote as two; a field whose closing quote is followed by
// more text is taken as it stands, quotes included. Lines end with CR LF, LF or CR.
class CsvTableReader {
public:
    CsvTableReader() = delete;

    static QString decode(const QByteArray& bytes);
    static QChar separatorOf(const QString& text);
    static std::vector<QStringList> records(const QString& text);
    static ImportTable parse(const QByteArray& bytes);
    // Throws exporting::Error when the file cannot be read.
    static ImportTable read(const QString& fileName);
};

}  // namespace exporting
