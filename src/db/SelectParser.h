#pragma once

#include <QList>
#include <QString>

namespace db {

// One item of a SELECT list.
struct SelectColumn {
    QString expression;  // as written, without its alias
    QString baseColumn;  // the table column when the expression is a plain column (t.col -> col), else empty
    QString name;        // the alias, else the base column, else the expression
};

// What a SELECT statement reads, as far as writing changes back to its table needs to know.
struct SelectInfo {
    QString table;                // the first table after FROM, without brackets or quotes; empty if none
    bool star = false;            // the list holds * (or t.*)
    QList<SelectColumn> columns;  // the other items, in order
    bool distinct = false;
    bool aggregate = false;    // the list calls an aggregate function (SUM, COUNT, ...)
    bool singleTable = false;  // one table: no join, second table, subquery, GROUP BY or set operation
    qsizetype fromPos = -1;    // position of FROM, -1 if none
    qsizetype listEnd = -1;    // position just after the last item of the select list, -1 if not a SELECT

    // Each result row is one row of the table, so changes can be written back by key.
    bool rowsAreTableRows() const { return singleTable && !distinct && !aggregate; }
};

// Reads single-table SELECT statements as the windows write them: keywords in any letter case,
// doubled blanks, aliases with and without AS (Chinese aliases unquoted), t.col, DISTINCT,
// constants, aggregates, string literals holding keywords or commas, WHERE / ORDER BY after the table.
class SelectParser {
public:
    // Never throws: a text that is not a SELECT gives listEnd -1 and singleTable false.
    static SelectInfo parse(const QString& sql);

    // The statement with ", column" added at the end of its select list (to read a key the
    // statement does not name). Returns sql unchanged when info has no select list.
    static QString withExtraColumn(const QString& sql, const SelectInfo& info, const QString& column);
};

}  // namespace db
