/*
 * Reads an Excel 97-2003 workbook into an import table through FreeXL. Workbook owns the FreeXL
 * handle for the length of one read call and turns every FreeXL failure into a single Error naming
 * the file. sheetRows selects a sheet and converts each of its cells to text through cellText.
 * read keeps the first sheet's rows, then appends the data rows of each later sheet whose first
 * row equals those titles.
 */
#include "export/XlsTableReader.h"

#include <freexl.h>

#include <QDir>
#include <QFile>
#include <vector>

#include "export/Error.h"
#include "platform/NumberText.h"

namespace exporting {

namespace {

// An open workbook, closed when the scope ends.
class Workbook {
public:
    explicit Workbook(const QString& fileName) : m_fileName(fileName) {
        // On failure FreeXL frees what it made itself.
        if (freexl_open(QFile::encodeName(fileName).constData(), &m_handle) != FREEXL_OK) {
            m_handle = nullptr;
            fail();
        }
    }
    ~Workbook() {
        if (m_handle) freexl_close(m_handle);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    unsigned sheetCount() const {
        unsigned count = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) fail();
        return count;
    }

    std::vector<QStringList> sheetRows(unsigned short sheet) const {
        unsigned rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(m_handle, sheet) != FREEXL_OK ||
            freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK)
            fail();
        std::vector<QStringList> result;
        result.reserve(rows);
        for (unsigned r = 0; r < rows; ++r) {
            QStringList cells;
            for (unsigned short c = 0; c < columns; ++c) cells.append(cellText(r, c));
            while (!cells.isEmpty() && cells.constLast().isEmpty()) cells.removeLast();
            result.push_back(cells);
        }
        return result;
    }

private:
    QString cellText(unsigned row, unsigned short column) const {
        FreeXL_CellValue cell;
        if (freexl_get_cell_value(m_handle, row, column, &cell) != FREEXL_OK) fail();
        // Integers print in full and doubles go through NumberText. Dates and times are taken from
        // FreeXL's text value.
        switch (cell.type) {
            case FREEXL_CELL_INT:
                return QString::number(cell.value.int_value);
            case FREEXL_CELL_DOUBLE:
                return platform::NumberText::of(cell.value.double_value);
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                return QString::fromUtf8(cell.value.text_value);
            // Blank cells and any other cell type read as empty text.
            default:
                return QString();
        }
    }

    [[noreturn]] void fail() const {
        throw Error(QStringLiteral("无法读取 Excel 文件 %1：文件已损坏或不是 Excel 97-2003 工作簿")
                        .arg(QDir::toNativeSeparators(m_fileName)));
    }

    QString m_fileName;
    const void* m_handle = nullptr;
};

}  // namespace

ImportTable XlsTableReader::read(const QString& fileName) {
    const Workbook book(fileName);
    const unsigned sheets = book.sheetCount();
    if (sheets == 0) return {};
    std::vector<QStringList> rows = book.sheetRows(0);
    if (rows.empty()) return {};
    const QStringList titles = rows.front();
    // The upper bound keeps the cast to FreeXL's unsigned short sheet index from wrapping.
    for (unsigned sheet = 1; sheet < sheets && sheet <= 0xFFFF; ++sheet) {
        std::vector<QStringList> more = book.sheetRows((unsigned short)sheet);
        // A later sheet that is empty or has other titles is skipped, not treated as an error; a
        // matching sheet loses its title row when appended. For example, 70,000 exported rows on
        // two sheets read back as one title row and 70,000 rows.
        if (more.empty() || more.front() != titles) continue;
        rows.insert(rows.end(), more.begin() + 1, more.end());
    }
    return ImportTable::fromRows(rows);
}

}  // namespace exporting
