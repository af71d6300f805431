/*
 * Splits script text into statements by scanning it character by character, tracking whether it is
 * inside a quoted literal and which line it is on. withUnicodeLiterals uses the same literal
 * tracking to prefix each literal with N.
 */
#include "SqlScript.h"

#include <QFile>

#include "db/Error.h"

namespace initdb {

namespace {

// Letters, digits and underscore; a quote right after one of these already has a prefix such as N.
bool isIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Appends the statement collected so far, if it holds anything but blanks.
void flush(QString& current, int line, QList<SqlStatement>& out) {
    const QString text = current.trimmed();
    if (!text.isEmpty()) out.append({text, line});
    current.clear();
}

}  // namespace

// The whole file is read and decoded as UTF-8 before parsing; path travels with the script for
// error reports.
SqlScript SqlScript::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("无法读取脚本文件：%1（%2）").arg(path, file.errorString()));
    return parse(QString::fromUtf8(file.readAll()), path);
}

SqlScript SqlScript::parse(const QString& text, const QString& path) {
    SqlScript script;
    script.m_path = path;
    QString current;
    int line = 1;
    int startLine = 0;  // line of the current statement's first character; 0 while it is blank
    bool inLiteral = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A "--" outside a literal drops the rest of the line but keeps its newline, so the line
        // count and the statement's layout stay right.
        if (!inLiteral && c == u'-' && i + 1 < text.size() && text.at(i + 1) == u'-') {
            while (i < text.size() && text.at(i) != u'\n') ++i;
            if (i < text.size()) {
                current.append(u'\n');
                ++line;
            }
            continue;
        }
        if (!inLiteral && c == u';') {
            flush(current, startLine, script.m_statements);
            startLine = 0;
            continue;
        }
        if (c == u'\'') inLiteral = !inLiteral;  // a doubled '' inside a literal toggles twice
        if (startLine == 0 && !c.isSpace()) startLine = line;
        current.append(c);
        if (c == u'\n') ++line;
    }
    // The last statement needs no closing ';'.
    flush(current, startLine, script.m_statements);
    return script;
}

QString SqlScript::withUnicodeLiterals(const QString& sql) {
    QString out;
    // Reserves room for about one added N per eight characters.
    out.reserve(sql.size() + sql.size() / 8);
    bool inLiteral = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'') {
            if (!inLiteral) {
                const QChar before = i > 0 ? sql.at(i - 1) : QChar();
                // A quote after an identifier character, as in an already written N'..', gets no
                // second prefix.
                if (!isIdentifierChar(before)) out.append(u'N');
                inLiteral = true;
            } else if (i + 1 < sql.size() && sql.at(i + 1) == u'\'') {
                out.append(c);  // a doubled quote stays inside the literal
                ++i;
            } else {
                inLiteral = false;
            }
        }
        out.append(c);
    }
    return out;
}

}  // namespace initdb
