#pragma once

#include <QString>

namespace report {

// The bracket drawn down the left side of a group of prescription lines given together
// (one group number): "┏" on the first line, "┃" on the lines between, "┗" on the last.
// Only infusions are bracketed, so the pharmacist sees which drugs go into one bottle: a
// line keeps its mark when its route holds "注" together with "输" or "滴" ("静脉滴注",
// "静脉输注"), in whichever group it is. The print window stores these marks (FZBZ) and
// the designer's sample rows show the same ones.
class GroupBracket {
public:
    static bool isInfusion(const QString& route);
    // The mark of the line at `position` (0-based, in line order) of a group of `count`.
    static QString mark(int position, int count, const QString& route);
};

}  // namespace report
