// Fuzz target: the translation of the windows' statements into each backend's dialect.
#include <QString>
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
        const bool candidate = sql.contains(QLatin1String("format"), Qt::CaseInsensitive) ||
                               sql.contains(QLatin1String("delete"), Qt::CaseInsensitive) ||
                               sql.contains(QLatin1String("sysfiles"), Qt::CaseInsensitive);
        if (!candidate && translated != sql) std::abort();
    }
    return 0;
}
