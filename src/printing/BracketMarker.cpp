#include "printing/BracketMarker.h"

#include <memory>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "db/Transaction.h"
#include "report/GroupBracket.h"

namespace printing {

namespace {

struct Line {
    QVariant key;
    QString group;
    QString route;
    QString stored;
    QString mark;
};

std::vector<Line> readLines(const QString& number, db::Connection& connection) {
    const auto set = db::openQuery(u"SELECT XH,MZCFH,MAINFZH,SUBFZH,FZBZ,YYFS FROM MZ_CFXX where MZCFH="_qs +
                                       db::quote(number) + u" order by MAINFZH,SUBFZH"_qs,
                                   connection);
    std::vector<Line> lines;
    for (set->first(); !set->eof(); set->next()) {
        lines.push_back({set->fieldByName(u"XH"_qs).value(),
                         set->fieldByName(u"MAINFZH"_qs).asString(),
                         set->fieldByName(u"YYFS"_qs).asString(),
                         set->fieldByName(u"FZBZ"_qs).asString(),
                         {}});
    }
    return lines;
}

// Gives each line the mark of its place in its group (a run of lines with one group number).
void computeMarks(std::vector<Line>& lines) {
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = start + 1;
        while (end < lines.size() && lines[end].group == lines[start].group) ++end;
        const int count = int(end - start);
        for (size_t i = start; i < end; ++i)
            lines[i].mark = report::GroupBracket::mark(int(i - start), count, lines[i].route);
        start = end;
    }
}

}  // namespace

int BracketMarker::mark(const QString& number) {
    db::Transaction transaction(m_connection);
    std::vector<Line> lines = readLines(number, m_connection);
    computeMarks(lines);
    // Marks are derived from the lines alone, so two workstations printing the same
    // prescription write the same values: a plain update by key, without the check
    // that the row still holds what was read.
    for (const Line& line : lines) {
        if (line.mark == line.stored) continue;
        db::execute(u"UPDATE MZ_CFXX SET FZBZ=? WHERE XH=?"_qs, {line.mark, line.key}, m_connection);
    }
    transaction.commit();
    return int(lines.size());
}

}  // namespace printing
