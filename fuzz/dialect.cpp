// Fuzz target: the translation of the windows' statements into each backend's dialect.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "db/Dialect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (db::Backend backend :
         {db::Backend::SQLite, db::Backend::PostgreSQL, db::Backend::SqlServer, db::Backend::Other}) {
        const db::Dialect dialect(backend);
        const QString translated = dialect.translate(sql);
        // A statement without any of the forms the translation rewrites passes unchanged.
        // On SQL Server a literal outside ASCII also gains its N prefix.
        const bool nonAscii =
            std::any_of(sql.begin(), sql.end(), [](QChar c) { return c.unicode() > 0x7F; });
        const bool candidate = sql.contains(QLatin1String("format"), Qt::CaseInsensitive) ||
                               sql.contains(QLatin1String("delete"), Qt::CaseInsensitive) ||
                               sql.contains(QLatin1String("sysfiles"), Qt::CaseInsensitive) ||
                               (backend == db::Backend::SqlServer && nonAscii);
        if (!candidate && translated != sql) std::abort();
    }
    return 0;
}
