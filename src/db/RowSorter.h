#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "db/Column.h"
#include "db/Row.h"

namespace db {

// The client-side sort of a data set: stable, numbers by value, texts in Chinese
// collation order (by pinyin), NULL before everything.
class RowSorter {
public:
    using Keys = std::vector<std::pair<int, bool>>;  // column, descending

    // "列", "列 DESC", "a, b DESC"; "" gives no keys. Throws what columnIndex throws.
    static Keys parseKeys(const QString& text, const std::function<int(const QString&)>& columnIndex);
    static void sort(std::vector<Row*>& rows, const Keys& keys, const std::vector<Column>& columns);
};

}  // namespace db
