#pragma once

#include <QString>

#include "export/ImportTable.h"

namespace exporting {

// An Excel 97-2003 workbook, read with FreeXL. The first sheet gives the titles and rows;
// a further sheet whose first row holds the same titles continues the rows (as the export
// continues a table longer than one sheet). Numbers read as the grid shows them, dates
// as yyyy-mm-dd.
class XlsTableReader {
public:
    XlsTableReader() = delete;

    // Throws exporting::Error naming the file when it is no workbook FreeXL can read.
    static ImportTable read(const QString& fileName);
};

}  // namespace exporting
