/*
 * Turns an order text into column index and direction pairs, then sorts row pointers by those
 * keys. sort computes one SortValue per row and key up front: numeric kinds (Boolean included) as
 * doubles, all others as Chinese-locale collator keys of their text. It then stable-sorts an index
 * permutation and rearranges the pointers, so rows that compare equal keep their order.
 */
#include "db/RowSorter.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <optional>

#include "db/Values.h"

namespace db {

RowSorter::Keys RowSorter::parseKeys(const QString& text, const std::function<int(const QString&)>& columnIndex) {
    Keys keys;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        bool descending = false;
        // ASC or DESC is taken as a direction only when another word precedes it, so a lone "DESC"
        // is passed to columnIndex as a name.
        if (words.size() > 1 && (words.last().compare(u"DESC", Qt::CaseInsensitive) == 0 ||
                                 words.last().compare(u"ASC", Qt::CaseInsensitive) == 0)) {
            descending = words.takeLast().compare(u"DESC", Qt::CaseInsensitive) == 0;
        }
        keys.emplace_back(columnIndex(words.join(u' ')), descending);
    }
    return keys;
}

namespace {

// One comparable value per row and key, computed once before sorting.
struct SortValue {
    bool null = true;
    double number = 0;
    std::optional<QCollatorSortKey> text;
};

int compare(const SortValue& a, const SortValue& b) {
    // A null sorts before a non-null: a null and b non-null gives 0 − 1 = −1, and two nulls give
    // 0. Descending keys flip this, putting nulls last.
    if (a.null || b.null) return int(b.null) - int(a.null);
    if (a.text) return a.text->compare(*b.text);
    return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}

std::vector<SortValue> sortValues(const std::vector<Row*>& rows, int column, const Column& c,
                                  const QCollator& collator) {
    const bool numeric = c.kind == ValueKind::Integer || c.kind == ValueKind::Float || c.kind == ValueKind::Boolean;
    std::vector<SortValue> result(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        const QVariant& v = rows[r]->values.at(column);
        SortValue& s = result[r];
        s.null = v.isNull();
        if (s.null) continue;
        if (numeric)
            s.number = v.toDouble();
        else
            s.text = collator.sortKey(values::toText(v, c.kind));
    }
    return result;
}

}  // namespace

void RowSorter::sort(std::vector<Row*>& rows, const Keys& keys, const std::vector<Column>& columns) {
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode compares digit runs by value, so "项2" sorts before "项10"; case is ignored.
    collator.setNumericMode(true);

    std::vector<std::vector<SortValue>> table;
    for (const auto& [column, descending] : keys) table.push_back(sortValues(rows, column, columns.at(column), collator));
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const int c = compare(table[k][a], table[k][b]);
            // The first key that differs decides; descending keys order by c > 0, and rows equal
            // on every key return false.
            if (c != 0) return keys[k].second ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<Row*> sorted(rows.size());
    for (size_t i = 0; i < order.size(); ++i) sorted[i] = rows[order[i]];
    rows.swap(sorted);
}

}  // namespace db
