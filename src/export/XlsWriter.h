#pragma once

#include <QByteArray>
#include <QString>

#include "export/ExportTable.h"

namespace exporting {

// An Excel 97-2003 workbook (BIFF8 records in a compound document): the column titles in
// bold on the first row, then the rows; cells of numeric columns that read as numbers are
// stored as numbers, every other cell as text in the shared string table (UTF-16, so
// Chinese stays intact). Column widths follow the grid. A sheet holds 65,535 rows under
// its titles; more rows continue on further sheets, each with the titles again.
class XlsWriter {
public:
    XlsWriter() = delete;

    static constexpr int kRowsPerSheet = 65535;
    static constexpr int kMaxColumns = 256;
    static constexpr int kMaxCellText = 32767;

    // The workbook stream (the BIFF8 records) alone.
    static QByteArray workbookStream(const ExportTable& table);
    // The whole .xls file.
    static QByteArray build(const ExportTable& table);
    // Throws exporting::Error, also when the table has more columns than a sheet.
    static void write(const ExportTable& table, const QString& fileName);
};

}  // namespace exporting
