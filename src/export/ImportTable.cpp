/*
 * Splits raw rows into titles and numbered data rows, dropping rows whose cells are all blank.
 */
#include "export/ImportTable.h"

namespace exporting {

ImportTable ImportTable::fromRows(const std::vector<QStringList>& rows) {
    ImportTable table;
    if (rows.empty()) return table;
    table.titles = rows.front();
    for (size_t i = 1; i < rows.size(); ++i)
        if (!isEmptyRow(rows[i])) table.rows.push_back(Row{int(i) + 1, rows[i]});
    return table;
}

bool ImportTable::isEmptyRow(const QStringList& cells) {
    for (const QString& cell : cells)
        if (!cell.trimmed().isEmpty()) return false;
    return true;
}

}  // namespace exporting
