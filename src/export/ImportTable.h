#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace exporting {

// What a reader takes from a spreadsheet or text file: the texts of its first row as
// column titles, then every further row's cells as texts, each with its row number as a
// spreadsheet shows it (the titles are row 1). Rows with no text at all are left out.
struct ImportTable {
    struct Row {
        int number = 0;
        QStringList cells;
    };

    QStringList titles;
    std::vector<Row> rows;

    // The first of the rows as titles, the rest as rows numbered from 2; empty rows are
    // dropped but still counted.
    static ImportTable fromRows(const std::vector<QStringList>& rows);
    static bool isEmptyRow(const QStringList& cells);
};

}  // namespace exporting
