#pragma once

#include <QByteArray>
#include <QString>

#include "export/ImportTable.h"

namespace exporting {

// An Excel 2007 workbook (Office Open XML in a zip archive), read with libzip and
// QXmlStreamReader: the first sheet of the workbook, its cells of shared strings, inline
// strings, formula texts and numbers (numbers read as the grid shows them).
class XlsxTableReader {
public:
    XlsxTableReader() = delete;

    // The workbook's bytes; `fileName` only names the file in an error. Throws
    // exporting::Error when the bytes are no workbook.
    static ImportTable parse(const QByteArray& bytes, const QString& fileName);
};

}  // namespace exporting
