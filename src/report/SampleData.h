#pragma once

#include "report/MemoryRowSource.h"
#include "report/VariableCallback.h"

namespace report {

// Realistic rows for the designer's live preview, the command-line tool's --sample and
// the benchmarks, in the columns the two prescription forms are given.
class SampleData {
public:
    // A western prescription with the header columns on every line and the bracket marks
    // a print gives its groups (infusions only, GroupBracket); `lines` lines (groups of one
    // to three lines).
    static MemoryRowSource westernRows(int lines = 8);
    // A herbal prescription of `herbs` herbs, three to a row.
    static MemoryRowSource herbalRows(int herbs = 12);
    // Rows for a template: herbal rows when it names CFLR1, western rows otherwise.
    static MemoryRowSource rowsFor(const QStringList& references);
    // The variables as the print window answers them: YYMC (hospital name), ZJE (total),
    // JS (the herbs' number of doses), KB (department), YS (doctor).
    static VariableCallback variables();

private:
    static QVariantMap header();
};

}  // namespace report
