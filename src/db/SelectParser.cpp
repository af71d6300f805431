/*
 * Reads just enough of a SELECT statement to decide whether its rows can be written back to one
 * table. split cuts the text into pieces, keeping only their character offsets and skipping blanks
 * and comments. Reader walks those pieces: optional DISTINCT or ALL and TOP, the items up to the
 * top-level FROM, then the first table and a scan of the rest for joins, grouping, set operations
 * or subqueries. fromPos and listEnd are offsets into the original text, which withExtraColumn
 * uses to splice a column into the list.
 */
#include "db/SelectParser.h"

#include <QStringList>
#include <initializer_list>
#include <vector>

namespace db {

namespace {

// A piece of statement text; blanks and comments lie between pieces.
struct Piece {
    // begin and end are a half-open range of character offsets into the statement.
    enum Type { Word, String, QuotedName, Number, Symbol, Open, Close, Comma } type;
    qsizetype begin;
    qsizetype end;
};

bool isWordChar(QChar c) {
    // '_', '$', '#', '@' and surrogate halves join letters and digits, so @p, #tmp, unquoted
    // Chinese names and characters outside the basic plane each stay one Word.
    return c == u'_' || c == u'$' || c == u'#' || c == u'@' || c.isLetterOrNumber() || c.isSurrogate();
}

// Returns the index just after the closing character, or sql.size() when the quote is never
// closed. Inside '...', "..." and `...` a doubled closing character is stepped over, so 'it''s' is
// one String; inside [...] the first ] ends the piece.
qsizetype skipQuoted(const QString& sql, qsizetype start, QChar close) {
    for (qsizetype i = start + 1; i < sql.size(); ++i) {
        if (sql[i] != close) continue;
        if (i + 1 < sql.size() && sql[i + 1] == close && close != u']') {
            ++i;  // a doubled closing character stands for itself
            continue;
        }
        return i + 1;
    }
    return sql.size();
}

qsizetype skipComment(const QString& sql, qsizetype i) {
    if (sql[i] == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? sql.size() : end + 1;
    }
    if (sql[i] == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
        const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? sql.size() : end + 2;
    }
    return i;
}

std::vector<Piece> split(const QString& sql) {
    std::vector<Piece> pieces;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (const qsizetype after = skipComment(sql, i); after != i) {
            i = after;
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
            type = Piece::Number;
            while (i < sql.size() && (sql[i].isLetterOrNumber() || sql[i] == u'.')) ++i;
        } else if (isWordChar(c)) {
            type = Piece::Word;
            while (i < sql.size() && isWordChar(sql[i])) ++i;
        } else {
            // Any other character is a one-character piece, so <= becomes two Symbols; '*' and '.'
            // stay Symbols for isStar and isQualifiedName.
            type = c == u'('   ? Piece::Open
                   : c == u')' ? Piece::Close
                   : c == u',' ? Piece::Comma
                               : Piece::Symbol;
            ++i;
        }
        pieces.push_back({type, start, i});
    }
    return pieces;
}

class Reader {
public:
    explicit Reader(const QString& sql) : m_sql(sql), m_pieces(split(sql)) {}

    // A text whose first piece is not the word SELECT returns the default info, with listEnd -1.
    SelectInfo read() {
        SelectInfo info;
        qsizetype at = 0;
        if (!isWord(at, "select")) return info;
        ++at;
        if (isWord(at, "distinct")) {
            info.distinct = true;
            ++at;
        } else if (isWord(at, "all")) {
            ++at;
        }
        at = skipTop(at);
        bool subquery = false;
        const qsizetype from = readList(at, info, subquery);
        // No top-level FROM: columns and listEnd are kept, but table stays empty and singleTable
        // false.
        if (from >= count()) return info;
        info.fromPos = m_pieces[from].begin;
        // A subquery anywhere in the list also rules out writing back, even when the table part is
        // plain.
        info.singleTable = readTable(from + 1, info) && !subquery;
        return info;
    }

private:
    qsizetype count() const { return qsizetype(m_pieces.size()); }

    QStringView text(qsizetype at) const {
        const Piece& piece = m_pieces[at];
        return QStringView(m_sql).sliced(piece.begin, piece.end - piece.begin);
    }

    // An index past the end is just false, so callers may look ahead without checking bounds.
    bool is(qsizetype at, Piece::Type type) const { return at < count() && m_pieces[at].type == type; }

    bool isWord(qsizetype at, const char* word) const {
        return is(at, Piece::Word) && text(at).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    bool isSymbol(qsizetype at, char16_t symbol) const {
        return is(at, Piece::Symbol) && text(at).front() == symbol;
    }

    bool isAnyWord(qsizetype at, std::initializer_list<const char*> words) const {
        for (const char* word : words) {
            if (isWord(at, word)) return true;
        }
        return false;
    }

    // Words that end an item or a table reference, or that cannot be an alias.
    bool isReserved(qsizetype at) const {
        return isAnyWord(at,
                         {"from",  "where",  "order", "group", "having", "union", "intersect", "except",
                          "join",  "inner",  "left",  "right", "full",   "cross", "outer",     "on",
                          "limit", "offset", "fetch", "for",   "with",   "as",    "end",       "null",
                          "and",   "or",     "not",   "is",    "in",     "like",  "between",   "case",
                          "when",  "then",   "else",  "asc",   "desc",   "into",  "natural",   "distinct"});
    }

    bool isName(qsizetype at) const {
        return (is(at, Piece::Word) && !isReserved(at)) || is(at, Piece::QuotedName);
    }

    // Drops the first and last characters of a quoted piece and undoes doubling except in
    // brackets: [Order Date] gives Order Date and "a""b" gives a"b; a Word comes back as written.
    QString unquoted(qsizetype at) const {
        const QStringView raw = text(at);
        if (is(at, Piece::Word)) return raw.toString();
        const QChar close = raw.front() == u'[' ? QChar(u']') : raw.front();
        QString inner = raw.sliced(1, std::max<qsizetype>(0, raw.size() - 2)).toString();
        if (close != u']') inner.replace(QString(2, close), QString(close));
        return inner;
    }

    // SELECT TOP n [PERCENT] [WITH TIES]
    qsizetype skipTop(qsizetype at) const {
        if (!isWord(at, "top")) return at;
        ++at;
        // TOP (expression) jumps past the matching parenthesis; TOP n skips one piece.
        if (is(at, Piece::Open)) {
            at = closing(at) + 1;
        } else {
            ++at;
        }
        if (isWord(at, "percent")) ++at;
        if (isWord(at, "with") && isWord(at + 1, "ties")) at += 2;
        return at;
    }

    // Index of the parenthesis that closes the one at open, or count() when it is not closed.
    qsizetype closing(qsizetype open) const {
        int depth = 0;
        for (qsizetype i = open; i < count(); ++i) {
            if (is(i, Piece::Open)) ++depth;
            if (is(i, Piece::Close) && --depth == 0) return i;
        }
        return count();
    }

    // Reads the items up to FROM; returns the index of FROM (count() when there is none).
    qsizetype readList(qsizetype at, SelectInfo& info, bool& subquery) {
        // Commas and FROM split items only at depth 0, so ISNULL(a, b) stays one item and the FROM
        // of a subquery does not end the list.
        int depth = 0;
        qsizetype itemStart = at;
        qsizetype i = at;
        for (; i < count(); ++i) {
            if (is(i, Piece::Open)) {
                ++depth;
                if (isWord(i + 1, "select")) subquery = true;
                // Checked at every depth, so ROUND(SUM(JE), 2) counts as an aggregate; i >
                // itemStart keeps a word of the previous item from counting.
                if (i > itemStart && isAggregate(i - 1)) info.aggregate = true;
            } else if (is(i, Piece::Close)) {
                --depth;
            } else if (depth == 0 && (is(i, Piece::Comma) || isWord(i, "from"))) {
                addItem(itemStart, i, info);
                if (isWord(i, "from")) return i;
                itemStart = i + 1;
            }
        }
        // Without FROM the last item is still added, so listEnd covers the whole list.
        addItem(itemStart, i, info);
        return count();
    }

    bool isAggregate(qsizetype at) const {
        return isAnyWord(at, {"sum", "count", "avg", "min", "max", "stdev", "stdevp", "var", "varp",
                              "group_concat", "string_agg", "array_agg", "first", "last"});
    }

    void addItem(qsizetype begin, qsizetype end, SelectInfo& info) {
        // Empty items, such as the gap in "a,,b", add nothing.
        if (begin >= end) return;
        // Updated for every item, so after the last one listEnd is the end of its last piece,
        // before any blanks and the FROM that follow.
        info.listEnd = m_pieces[end - 1].end;
        if (isStar(begin, end)) {
            info.star = true;
            return;
        }
        SelectColumn column;
        qsizetype expressionEnd = end;
        QString alias;
        // Two alias forms: AS followed by a name or string, or a bare name after a piece that ends
        // an operand. In "SL * LSDJ 金额" the word 金额 follows LSDJ and becomes the alias; in "t.col"
        // the piece before col is '.', so there is none.
        if (end - begin >= 3 && isWord(end - 2, "as") && (isName(end - 1) || is(end - 1, Piece::String))) {
            alias = unquoted(end - 1);
            expressionEnd = end - 2;
        } else if (end - begin >= 2 && isName(end - 1) && endsOperand(end - 2)) {
            alias = unquoted(end - 1);
            expressionEnd = end - 1;
        }
        // Sliced from the original text, so the expression keeps its own spacing and inner
        // comments.
        column.expression =
            m_sql.sliced(m_pieces[begin].begin, m_pieces[expressionEnd - 1].end - m_pieces[begin].begin);
        // Only a plain or dotted name has a base column, its last part: dbo.t.[SL] gives SL.
        if (isQualifiedName(begin, expressionEnd)) column.baseColumn = unquoted(expressionEnd - 1);
        column.name = !alias.isEmpty()               ? alias
                      : !column.baseColumn.isEmpty() ? column.baseColumn
                                                     : column.expression;
        info.columns.append(column);
    }

    bool endsOperand(qsizetype at) const {
        return isName(at) || is(at, Piece::String) || is(at, Piece::Number) || is(at, Piece::Close);
    }

    // name ( . name )*
    bool isQualifiedName(qsizetype begin, qsizetype end) const {
        if ((end - begin) % 2 == 0) return false;
        for (qsizetype i = begin; i < end; ++i) {
            const bool ok = (i - begin) % 2 == 0 ? isName(i) : isSymbol(i, u'.');
            if (!ok) return false;
        }
        return true;
    }

    // * or name.*
    bool isStar(qsizetype begin, qsizetype end) const {
        // Only a lone * or a dotted name followed by .* counts; COUNT(*) ends with ')' and is an
        // ordinary item.
        return isSymbol(end - 1, u'*') &&
               (end - begin == 1 || (isSymbol(end - 2, u'.') && isQualifiedName(begin, end - 2)));
    }

    // Reads the table after FROM; true when the statement reads that one table only.
    bool readTable(qsizetype at, SelectInfo& info) const {
        // A derived table such as FROM (SELECT ...) starts with '(' and leaves table empty.
        if (!isName(at)) return false;
        QStringList parts{unquoted(at)};
        qsizetype end = at + 1;
        while (isSymbol(end, u'.') && isName(end + 1)) {
            parts.append(unquoted(end + 1));
            end += 2;
        }
        // Parts are unquoted and joined, so [dbo].[MZ_CFXX] gives dbo.MZ_CFXX.
        info.table = parts.join(QLatin1Char('.'));
        // Optional alias.
        if (isWord(end, "as")) ++end;
        if (isName(end)) ++end;
        if (is(end, Piece::Comma)) return false;
        // WHERE and ORDER BY may follow; keywords inside string literals are String pieces and
        // never match here.
        for (qsizetype i = end; i < count(); ++i) {
            if (isAnyWord(i, {"join", "group", "having", "union", "intersect", "except", "minus"}))
                return false;
            if (is(i, Piece::Open) && isWord(i + 1, "select")) return false;
        }
        return true;
    }

    const QString& m_sql;
    std::vector<Piece> m_pieces;
};

}  // namespace

SelectInfo SelectParser::parse(const QString& sql) {
    return Reader(sql).read();
}

QString SelectParser::withExtraColumn(const QString& sql, const SelectInfo& info, const QString& column) {
    if (info.listEnd < 0 || info.listEnd > sql.size()) return sql;
    // Inserts at listEnd, before the blank ahead of FROM: "SELECT a,b FROM t" with column RID
    // gives "SELECT a,b, RID FROM t", and "SELECT * FROM t" gives "SELECT *, RID FROM t".
    return sql.left(info.listEnd) + QStringLiteral(", ") + column + sql.sliced(info.listEnd);
}

}  // namespace db
