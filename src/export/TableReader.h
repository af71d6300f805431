#pragma once

#include <QByteArray>
#include <QString>

#include "export/ImportTable.h"

namespace exporting {

// Reads the rows of a file to import, whatever its kind, told by its first bytes: an
// Excel 97-2003 workbook (a compound document), an Excel 2007 workbook (a zip archive),
// else delimited text.
class TableReader {
public:
    TableReader() = delete;

    // Throws exporting::Error naming the file when it cannot be read.
    static ImportTable read(const QString& fileName);
    // The file's bytes; throws exporting::Error naming the file and the reason.
    static QByteArray contents(const QString& fileName);
};

}  // namespace exporting
