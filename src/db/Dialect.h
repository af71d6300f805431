#pragma once

#include <QString>

#include "db/Backend.h"

namespace db {

// Turns the statements the windows write (Jet SQL, as the Access ODBC driver takes it) into the
// form the connected backend accepts, so the same statement text runs on every backend:
//   DELETE * FROM t                          -> DELETE FROM t
//   Format(col,'yyyy-mm-dd hh:mm:ss')         -> the backend's "yyyy-MM-dd hh:mm:ss" text of col
//   Format(col,'yyyy-mm-dd hh:mm:ss') >= '2024-03-05 14:07:09'
//                                            -> col >= <that timestamp>, so an index on col serves;
//                                               a bound that is not a complete date-time stays a
//                                               comparison of texts
//   select * from sysfiles                   -> probeSql() on backends other than SQL Server
// Text inside string literals is never changed; everything else passes as it is. Backend::Other
// (an engine we do not know, possibly Jet itself) keeps Format as written.
class Dialect {
public:
    explicit Dialect(Backend backend) : m_backend(backend) {}

    Backend backend() const { return m_backend; }

    QString translate(const QString& jetSql) const;

    // A statement that returns one row; used to check that the connection works.
    QString probeSql() const;

    // The backend's expression for the "yyyy-MM-dd hh:mm:ss" text of a date-time expression; the
    // expression itself on backends that keep date-times as that text (SQLite) or are unknown.
    QString formatTimestamp(const QString& expression) const;

    // The backend's date-time value for a literal holding a complete "yyyy-MM-dd hh:mm:ss" text.
    QString timestampLiteral(const QString& quotedLiteral) const;

private:
    Backend m_backend;
};

}  // namespace db
