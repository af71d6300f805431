// Fuzz target: the reading of SELECT lists that decides how a data set writes its changes back.
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "db/SelectParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const db::SelectInfo info = db::SelectParser::parse(sql);
    // Both offsets are -1 or an index into sql, and the select list must end no later than where
    // FROM starts.
    if (info.listEnd < -1 || info.listEnd > sql.size()) std::abort();
    if (info.fromPos < -1 || info.fromPos >= sql.size()) std::abort();
    if (info.fromPos >= 0 && info.listEnd > info.fromPos) std::abort();
    // Every parsed column carries at least one of its name, expression or base column.
    for (const db::SelectColumn& column : info.columns)
        if (column.name.isEmpty() && column.expression.isEmpty() && column.baseColumn.isEmpty()) std::abort();
    const QString extended = db::SelectParser::withExtraColumn(sql, info, QStringLiteral("XH"));
    // An extra column is inserted only when the end of the list was found, and then it adds
    // exactly four characters: the two of XH plus two more.
    if (info.listEnd < 0 && extended != sql) std::abort();
    if (info.listEnd >= 0 && extended.size() != sql.size() + 4) std::abort();
    return 0;
}
