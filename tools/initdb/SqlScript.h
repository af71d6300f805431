#pragma once
// A SQL script file cut into single statements, each with the line it starts on, so that
// a failing statement can be reported by file and line.
#include <QList>
#include <QString>

namespace initdb {

struct SqlStatement {
    QString text;
    int line = 0;
};

class SqlScript {
public:
    // Reads `path` (UTF-8). Throws db::Error when the file cannot be read.
    static SqlScript load(const QString& path);
    // Cuts `text` at every ';' outside string literals; "--" comments are dropped.
    static SqlScript parse(const QString& text, const QString& path = {});

    // `sql` with every string literal written as a Unicode literal (N'...'), which SQL
    // Server needs to keep Chinese text in nvarchar columns whatever the collation.
    static QString withUnicodeLiterals(const QString& sql);

    const QString& path() const { return m_path; }
    const QList<SqlStatement>& statements() const { return m_statements; }

private:
    QString m_path;
    QList<SqlStatement> m_statements;
};

}  // namespace initdb
