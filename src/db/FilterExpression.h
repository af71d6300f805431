#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "db/ValueKind.h"

namespace db {

// A client-side row filter: the text is parsed once into a small tree whose column references are
// resolved to column numbers, then evaluated against many rows.
//
// Syntax: comparisons joined with AND, OR, NOT (any letter case) and parentheses.
//   column = value, <>, !=, <, >, <=, >=      column [NOT] LIKE 'pattern'      column IS [NOT] NULL
// Columns are names (ASCII or Chinese) or bracketed names ([药品 名称]); values are literals in
// single quotes ('' inside one is an apostrophe), numbers, TRUE, FALSE, or other columns.
// LIKE patterns use % or * for any run of characters and _ for one character.
//
// Matching ignores letter case (Chinese text is unaffected). A NULL reads as an empty text, 0 or
// false, as the data layer shows it. A number column compares numerically with a number literal
// (a quoted number is accepted); a date-time column compares as its "yyyy-MM-dd hh:mm:ss" text.
class FilterExpression {
public:
    // Resolves a column name to its number, or -1 when there is no such column.
    using ColumnIndex = std::function<int(const QString& name)>;
    // Gives the kind of a column by number; an empty function means every column is text.
    using ColumnKind = std::function<ValueKind(int column)>;

    // The empty filter: matches every row.
    FilterExpression();

    // Parses text; blank text gives the empty filter. Throws db::Error naming the expression, the
    // problem and its position when the text is invalid or names an unknown column.
    static FilterExpression parse(const QString& text, const ColumnIndex& columnIndex,
                                  const ColumnKind& columnKind = {});

    bool isEmpty() const { return !m_root; }
    const QString& text() const { return m_text; }

    // Evaluates against one row; row points to the row's first column value and must hold every
    // column the expression names.
    bool matches(const QVariant* row) const;
    bool matches(const QList<QVariant>& row) const { return matches(row.constData()); }

    // One node of the compiled tree; defined with the evaluator.
    class Node;

private:
    QString m_text;
    std::shared_ptr<const Node> m_root;
};

}  // namespace db
