// Fuzz target: the import's readers of delimited text and of Excel 2007 workbooks. The input is
// the file as chosen by the user (any bytes): a zip archive is read as a workbook, anything else
// as comma- or tab-separated text in UTF-8 or GBK. A workbook that cannot be read is refused
// with exporting::Error; whatever is read has its rows numbered after the titles, in order, with
// no row empty.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "export/CsvTableReader.h"
#include "export/Error.h"
#include "export/XlsxTableReader.h"

using exporting::ImportTable;

namespace {

void checkRows(const ImportTable& table) {
    int previous = 1;
    for (const ImportTable::Row& row : table.rows) {
        if (row.number <= previous || ImportTable::isEmptyRow(row.cells)) std::abort();
        previous = row.number;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        if (bytes.startsWith("PK"))
            checkRows(exporting::XlsxTableReader::parse(bytes, QStringLiteral("fuzz.xlsx")));
        else
            checkRows(exporting::CsvTableReader::parse(bytes));
    } catch (const exporting::Error&) {
        if (!bytes.startsWith("PK")) std::abort();  // text is always read
    }
    return 0;
}
