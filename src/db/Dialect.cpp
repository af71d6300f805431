/*
 * Rewrites Jet SQL for the connected backend. It first splits the text into pieces (words, string
 * literals, quoted names, numbers, symbols, parentheses and commas), then walks those pieces once,
 * copying untouched spans and splicing in replacements. A cheap text check skips the split when no
 * rewrite could apply. Each rewrite matches a pattern of pieces: a non-ASCII literal on SQL Server
 * gets an N prefix, DELETE * FROM loses its star, and a timestamp Format call becomes the
 * backend's text expression or, when compared with a complete timestamp literal, a comparison of
 * the bare expression with a timestamp value. A bare sysfiles probe is replaced whole on backends
 * other than SQL Server.
 */
#include "db/Dialect.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <vector>

namespace db {

namespace {

// A piece of statement text: where it is and what kind of piece it is. Blanks and comments lie
// between pieces and are never looked at.
struct Piece {
    enum Type { Word, String, QuotedName, Number, Symbol, Open, Close, Comma } type;
    // begin is inclusive and end exclusive; both are offsets into the statement, so textOf takes
    // end - begin characters.
    qsizetype begin;
    qsizetype end;
};

// Surrogate halves count as word characters, so a character outside the basic plane stays inside
// one word piece.
bool isWordChar(QChar c) {
    return c == u'_' || c == u'$' || c == u'#' || c.isLetterOrNumber() || c.isSurrogate();
}

// Returns the offset just past the closing character, or the text's end when the quote never
// closes, so an unterminated literal takes the rest of the statement. Doubling works for quotes
// and backticks but not for ']': in [a]]b] the first ']' ends the name.
qsizetype skipQuoted(const QString& sql, qsizetype start, QChar close) {
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            // A doubled closing character stands for itself inside the quotes.
            if (i + 1 < sql.size() && sql[i + 1] == close && close != u']') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

std::vector<Piece> split(const QString& sql) {
    std::vector<Piece> pieces;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A -- comment runs up to the newline, and the newline is then skipped as a blank.
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
            continue;
        }
        Piece::Type type = Piece::Symbol;
        if (c == u'\'') {
            type = Piece::String;
            i = skipQuoted(sql, i, u'\'');
        } else if (c == u'"' || c == u'[' || c == u'`') {
            type = Piece::QuotedName;
            i = skipQuoted(sql, i, c == u'[' ? QChar(u']') : c);
        } else if (c.isDigit()) {
            // Letters and dots are taken into the number, so 1.5e3 or 12abc is one piece.
            type = Piece::Number;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'.')) ++i;
        } else if (isWordChar(c)) {
            type = Piece::Word;
            while (i < n && isWordChar(sql[i])) ++i;
        } else if (c == u'(' || c == u')' || c == u',') {
            type = c == u'(' ? Piece::Open : (c == u')' ? Piece::Close : Piece::Comma);
            ++i;
        } else {
            // Two-character comparison operators form one piece; any other character, such as '=',
            // '*', '.' or ';', is a one-character symbol. The slice is clipped to what is left, so
            // a symbol in the last position takes one character.
            const QStringView two = QStringView(sql).sliced(i, std::min<qsizetype>(2, n - i));
            i += (two == u"<=" || two == u">=" || two == u"<>" || two == u"!=") ? 2 : 1;
        }
        pieces.push_back({type, start, i});
    }
    return pieces;
}

QStringView textOf(const QString& sql, const Piece& piece) {
    return QStringView(sql).sliced(piece.begin, piece.end - piece.begin);
}

bool isWord(const QString& sql, const Piece& piece, const char* word) {
    return piece.type == Piece::Word &&
           textOf(sql, piece).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isSymbol(const QString& sql, const Piece& piece, const char* symbol) {
    return piece.type == Piece::Symbol && textOf(sql, piece) == QLatin1String(symbol);
}

bool isComparison(const QString& sql, const Piece& piece) {
    if (piece.type != Piece::Symbol) return false;
    const QStringView op = textOf(sql, piece);
    return op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=";
}

// The value of a string literal piece, with its quotes removed and doubled apostrophes undone.
QString literalValue(const QString& sql, const Piece& piece) {
    // The max keeps the length at zero for a piece that is only an opening quote.
    QString value = sql.sliced(piece.begin + 1, std::max<qsizetype>(0, piece.end - piece.begin - 2));
    return value.replace(QLatin1String("''"), QLatin1String("'"));
}

int digitsAt(QStringView text, qsizetype at, qsizetype count) {
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        // isDigit also accepts digits of other scripts; the check against '9' keeps only ASCII
        // digits, so each step adds 0 to 9. Any other character makes the whole field -1.
        if (!text[i].isDigit() || text[i].unicode() > u'9') return -1;
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return value;
}

// True for exactly "yyyy-MM-dd hh:mm:ss" naming a real date and time.
bool isCompleteTimestamp(QStringView text) {
    // Separator positions are checked first: 2024-03-05 14:07:09 has '-' at 4 and 7, ' ' at 10 and
    // ':' at 13 and 16.
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':' ||
        text[16] != u':') {
        return false;
    }
    const int fields[] = {digitsAt(text, 0, 4),  digitsAt(text, 5, 2),  digitsAt(text, 8, 2),
                          digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2)};
    for (int field : fields) {
        if (field < 0) return false;
    }
    // A date such as 2024-02-30 or a time such as 24:00:00 fails here, so that bound stays a
    // comparison of texts.
    return QDate(fields[0], fields[1], fields[2]).isValid() &&
           QTime(fields[3], fields[4], fields[5]).isValid();
}

// A call Format(expression, 'yyyy-mm-dd hh:mm:ss') starting at pieces[at].
struct FormatCall {
    qsizetype first = 0;  // piece index of the first piece of the expression
    qsizetype last = 0;   // piece index of the last piece of the expression
    qsizetype close = 0;  // piece index of the closing parenthesis
};

// Scans from the opening parenthesis and tracks nesting, so commas and parentheses inside the
// expression are skipped. Format(f(a,b),'yyyy-mm-dd hh:mm:ss') matches, while Format(a,'x','y')
// fails at its second top-level comma.
bool findFormatCall(const QString& sql, const std::vector<Piece>& pieces, qsizetype at, FormatCall& call) {
    const qsizetype n = qsizetype(pieces.size());
    if (!isWord(sql, pieces[at], "format") || at + 1 >= n || pieces[at + 1].type != Piece::Open) return false;
    int depth = 0;
    qsizetype comma = -1;
    for (qsizetype i = at + 2; i < n; ++i) {
        const Piece::Type type = pieces[i].type;
        if (type == Piece::Open) {
            ++depth;
        } else if (type == Piece::Close && depth > 0) {
            --depth;
        } else if (type == Piece::Comma && depth == 0) {
            if (comma >= 0) return false;
            comma = i;
        } else if (type == Piece::Close) {
            // The comma must have a non-empty expression before it, and exactly one string literal
            // between it and the closing parenthesis.
            if (comma < 0 || comma == at + 2 || i != comma + 2 || pieces[comma + 1].type != Piece::String)
                return false;
            const QString pattern = literalValue(sql, pieces[comma + 1]).trimmed();
            // The pattern is trimmed and compared case-insensitively, so 'YYYY-MM-DD HH:MM:SS'
            // also matches; any other pattern leaves the call as written.
            if (pattern.compare(QLatin1String("yyyy-mm-dd hh:mm:ss"), Qt::CaseInsensitive) != 0) return false;
            call.first = at + 2;
            call.last = comma - 1;
            call.close = i;
            return true;
        }
    }
    // Without a closing parenthesis the call is left unchanged.
    return false;
}

// The expression text of a Format call, in parentheses unless it is a plain (possibly qualified)
// column name, so it keeps its meaning next to an operator.
QString callExpression(const QString& sql, const std::vector<Piece>& pieces, const FormatCall& call) {
    const QString text =
        sql.sliced(pieces[call.first].begin, pieces[call.last].end - pieces[call.first].begin);
    bool plainName = true;
    // A plain name alternates name and '.' pieces and ends on a name, which the even-difference
    // check confirms. t.col is three pieces and stays bare, while a + b or a. gets parentheses.
    for (qsizetype i = call.first; i <= call.last; ++i) {
        const bool name = pieces[i].type == Piece::Word || pieces[i].type == Piece::QuotedName;
        const bool expected = (i - call.first) % 2 == 0 ? name : isSymbol(sql, pieces[i], ".");
        plainName = plainName && expected;
    }
    return plainName && (call.last - call.first) % 2 == 0 ? text : QLatin1Char('(') + text + QLatin1Char(')');
}

bool isSysfilesProbe(const QString& sql, const std::vector<Piece>& pieces) {
    qsizetype n = qsizetype(pieces.size());
    // A trailing semicolon is ignored, so the probe is recognised with or without it.
    if (n > 0 && isSymbol(sql, pieces[n - 1], ";")) --n;
    return n == 4 && isWord(sql, pieces[0], "select") && isSymbol(sql, pieces[1], "*") &&
           isWord(sql, pieces[2], "from") && isWord(sql, pieces[3], "sysfiles");
}

bool hasNonAscii(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7F; });
}

// A string literal with characters outside ASCII that is not already a Unicode literal
// (N'…'): SQL Server reads a plain literal in the database's code page, which turns Chinese
// into "?" under a collation of another language.
bool needsUnicodePrefix(const QString& sql, const std::vector<Piece>& pieces, qsizetype i) {
    if (pieces[i].type != Piece::String || !hasNonAscii(textOf(sql, pieces[i]))) return false;
    // The prefix is added unless the literal directly touches a preceding N word. N 'x', with a
    // blank between, is a word and a separate literal, so that literal still gets a prefix.
    return i == 0 || pieces[i - 1].end != pieces[i].begin || !isWord(sql, pieces[i - 1], "N");
}

// Case-insensitive substring tests can say yes without cause, for example for a column named
// formatted. They cannot miss a rewrite, because each rewrite needs one of these words or, on SQL
// Server, a non-ASCII character.
bool mayNeedTranslation(const QString& sql, Backend backend) {
    if (backend == Backend::SqlServer && hasNonAscii(sql)) return true;
    return sql.contains(QLatin1String("format"), Qt::CaseInsensitive) ||
           sql.contains(QLatin1String("delete"), Qt::CaseInsensitive) ||
           sql.contains(QLatin1String("sysfiles"), Qt::CaseInsensitive);
}

}  // namespace

QString Dialect::translate(const QString& jetSql) const {
    if (!mayNeedTranslation(jetSql, m_backend)) return jetSql;
    const std::vector<Piece> pieces = split(jetSql);
    // The probe replaces the whole statement before the walk; on SQL Server the sysfiles query
    // passes through unchanged.
    if (m_backend != Backend::SqlServer && isSysfilesProbe(jetSql, pieces)) return probeSql();

    QString out;
    qsizetype copied = 0;  // jetSql before this position is already in out
    bool changed = false;
    // Appends the untouched text up to begin, then the replacement, and resumes copying at end.
    // Passing begin == end inserts text without removing any, as the N prefix does.
    auto replace = [&](qsizetype begin, qsizetype end, const QString& with) {
        out += QStringView(jetSql).sliced(copied, begin - copied);
        out += with;
        copied = end;
        changed = true;
    };
    const qsizetype n = qsizetype(pieces.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (m_backend == Backend::SqlServer && needsUnicodePrefix(jetSql, pieces, i)) {
            replace(pieces[i].begin, pieces[i].begin, QStringLiteral("N"));
            continue;
        }
        if (isWord(jetSql, pieces[i], "delete") && i + 2 < n && isSymbol(jetSql, pieces[i + 1], "*") &&
            isWord(jetSql, pieces[i + 2], "from")) {
            // The blanks and the star between DELETE and FROM become one space. Adding one to i,
            // plus the loop's ++i, lands on FROM, which needs no rewrite.
            replace(pieces[i].end, pieces[i + 2].begin, QStringLiteral(" "));
            i += 1;
            continue;
        }
        FormatCall call;
        // Backend::Other keeps Format as written; the lookup also returns at once on any piece
        // that is not the word format.
        if (m_backend == Backend::Other || !findFormatCall(jetSql, pieces, i, call)) continue;
        const QString expression = callExpression(jetSql, pieces, call);
        const qsizetype op = call.close + 1;
        // On PostgreSQL, Format(t.d,'yyyy-mm-dd hh:mm:ss') >= '2024-03-05 14:07:09' becomes t.d >=
        // TIMESTAMP '2024-03-05 14:07:09', with the literal passed along with its quotes. A bound
        // of '2024-03-05' fails the check and goes to the else branch.
        if (op + 1 < n && isComparison(jetSql, pieces[op]) && pieces[op + 1].type == Piece::String &&
            isCompleteTimestamp(literalValue(jetSql, pieces[op + 1]))) {
            replace(pieces[i].begin, pieces[op + 1].end,
                    expression + QLatin1Char(' ') + textOf(jetSql, pieces[op]).toString() + QLatin1Char(' ') +
                        timestampLiteral(textOf(jetSql, pieces[op + 1]).toString()));
            // The loop's ++i resumes after the literal.
            i = op + 1;
        } else {
            // Only the call is replaced here; on SQL Server Format(d,…) becomes
            // CONVERT(varchar(19),d,120), and any comparison that follows stays a comparison of
            // texts. A literal to the left of the call is never paired.
            replace(pieces[i].begin, pieces[call.close].end, formatTimestamp(expression));
            i = call.close;
        }
    }
    // out holds nothing when no replacement was made, and otherwise it still lacks the tail after
    // the last replacement.
    if (!changed) return jetSql;
    out += QStringView(jetSql).sliced(copied);
    return out;
}

QString Dialect::probeSql() const {
    return m_backend == Backend::SqlServer ? QStringLiteral("select * from sysfiles")
                                           : QStringLiteral("SELECT 1");
}

QString Dialect::formatTimestamp(const QString& expression) const {
    switch (m_backend) {
        case Backend::PostgreSQL:
            // HH24 gives hours 00 to 23, matching the hh of the Jet pattern.
            return QStringLiteral("to_char(") + expression + QStringLiteral(",'YYYY-MM-DD HH24:MI:SS')");
        case Backend::SqlServer:
            // Style 120 is yyyy-mm-dd hh:mi:ss with a 24-hour clock, which is 19 characters, so
            // varchar(19) holds all of it.
            return QStringLiteral("CONVERT(varchar(19),") + expression + QStringLiteral(",120)");
        case Backend::SQLite:
        case Backend::Other:
            break;
    }
    return expression;
}

QString Dialect::timestampLiteral(const QString& quotedLiteral) const {
    switch (m_backend) {
        case Backend::PostgreSQL:
            return QStringLiteral("TIMESTAMP ") + quotedLiteral;
        case Backend::SqlServer:
            // datetime2(0) keeps whole seconds, the precision of the literal; style 120 reads the
            // text as yyyy-mm-dd hh:mi:ss.
            return QStringLiteral("CONVERT(datetime2(0),") + quotedLiteral + QStringLiteral(",120)");
        case Backend::SQLite:
        case Backend::Other:
            break;
    }
    return quotedLiteral;
}

}  // namespace db
