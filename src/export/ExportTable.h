#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace exporting {

// What an export writes: the column titles, the rows as the grid shows their cells, and
// per column its width on the screen in pixels and whether it holds numbers (written as
// numbers where the format knows them).
struct ExportTable {
    QStringList titles;
    QList<int> widths;
    QList<bool> numeric;
    std::vector<QStringList> rows;

    int columnCount() const { return int(titles.size()); }
    int widthOf(int column) const { return column < widths.size() ? widths.at(column) : 64; }
    bool isNumeric(int column) const { return column < numeric.size() && numeric.at(column); }
};

}  // namespace exporting
