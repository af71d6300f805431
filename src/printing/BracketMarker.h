#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace printing {

// The group brackets of the western prescription form. Lines given together share a group
// number (MAINFZH); a group of two or more lines is printed with a bracket down its left
// side, stored per line in FZBZ: "┏" on the first line, "┃" on the lines between, "┗" on
// the last. Only infusions are bracketed: a line whose route (YYFS) does not hold both
// "注" and "输" gets no mark, in whichever group it is.
class BracketMarker {
public:
    explicit BracketMarker(db::Connection& connection) : m_connection(connection) {}

    // Recomputes the mark of every stored line of the prescription and writes those that
    // changed, in one transaction. Returns the number of lines stored under the number;
    // with none, nothing is written.
    int mark(const QString& number);

    // The mark of the line at `position` (0-based, in line order) of a group of `count`.
    static QString markFor(int position, int count, const QString& route);

private:
    db::Connection& m_connection;
};

}  // namespace printing
