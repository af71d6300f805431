#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace printing {

// The group brackets of the western prescription form. Lines given together share a group
// number (MAINFZH); a group of two or more lines is printed with a bracket down its left
// side, stored per line in FZBZ: "┏" on the first line, "┃" on the lines between, "┗" on
// the last. Only infusions are bracketed (report::GroupBracket): a line whose route (YYFS)
// does not hold "注" together with "输" or "滴" gets no mark, in whichever group it is.
class BracketMarker {
public:
    explicit BracketMarker(db::Connection& connection) : m_connection(connection) {}

    // Recomputes the mark of every stored line of the prescription and writes those that
    // changed, in one transaction. Returns the number of lines stored under the number;
    // with none, nothing is written.
    int mark(const QString& number);

private:
    db::Connection& m_connection;
};

}  // namespace printing
