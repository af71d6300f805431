/*
 * Turns filter text into a node tree in two passes. tokenize() splits the whole text into
 * m_tokens, ending with an End token. Then the parse functions walk that list through m_next with
 * peek() and take(), from parseOr() down to parseOperand(). Column names are resolved through the
 * caller's ColumnIndex and ColumnKind as they are read. makeComparison() or makeLike() then picks
 * a filterNodes node for the operands' kinds and folds terms over literals into constants. Every
 * error goes through fail(), which throws, so a parse either returns a whole tree or none.
 */
#include "db/FilterParser.h"

#include <utility>

#include "db/CaseFolding.h"
#include "db/Error.h"
#include "db/LikePattern.h"

namespace db {

using filterNodes::CompareOp;
using filterNodes::NodePtr;

namespace {

// A name begins with a letter of any script or an underscore, while digits, $ and # may only
// follow. Text starting with a digit goes to readNumber(), so 1abc is rejected there as a bad
// number.
bool isNameStart(char32_t c) {
    return c == U'_' || QChar::isLetter(c);
}

bool isNamePart(char32_t c) {
    return c == U'_' || c == U'$' || c == U'#' || QChar::isLetterOrNumber(c);
}

}  // namespace

FilterParser::FilterParser(const QString& text, const FilterExpression::ColumnIndex& columnIndex,
                           const FilterExpression::ColumnKind& columnKind)
    : m_text(text), m_columnIndex(columnIndex), m_columnKind(columnKind) {}

NodePtr FilterParser::parse() {
    tokenize();
    NodePtr root = parseOr();
    // After the top-level OR, only End may remain; anything left over, such as the second ) in a =
    // 1), is reported at its position.
    if (peek().type != TokenType::End) {
        fail(peek().type == TokenType::RightParen ? QStringLiteral("多余的右括号")
                                                  : QStringLiteral("此处应为 AND 或 OR"),
             peek().pos);
    }
    return root;
}

void FilterParser::fail(const QString& problem, qsizetype pos) const {
    // pos is a zero-based index into m_text; the message shows pos + 1 beside the trimmed
    // expression.
    throw Error(QStringLiteral("过滤条件“%1”无效：%2（位置 %3）")
                    .arg(m_text.trimmed(), problem, QString::number(pos + 1)));
}

// ---------------------------------------------------------------------------------------------
// Tokens.

char32_t FilterParser::codePointAt(qsizetype i) const {
    const QChar c = m_text[i];
    // Joins a valid surrogate pair into one code point so letters outside the basic plane are
    // classified whole; a lone surrogate comes back as its own unit, and width() then steps by
    // one.
    if (c.isHighSurrogate() && i + 1 < m_text.size() && m_text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, m_text[i + 1]);
    return c.unicode();
}

void FilterParser::tokenize() {
    qsizetype i = 0;
    const qsizetype n = m_text.size();
    while (i < n) {
        const char32_t c = codePointAt(i);
        if (QChar::isSpace(c)) {
            i += width(c);
        } else if (c == U'\'') {
            i = readString(i);
        } else if (c == U'[') {
            // The name runs to the first ], so it cannot contain ]. It is trimmed and marked
            // bracketed, which keeps a name such as [AND] a column rather than a keyword.
            const qsizetype close = m_text.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) fail(QStringLiteral("列名缺少右方括号“]”"), i);
            m_tokens.push_back({TokenType::Name, m_text.sliced(i + 1, close - i - 1).trimmed(), i, true});
            i = close + 1;
        } else if (c == U'(' || c == U')') {
            m_tokens.push_back({c == U'(' ? TokenType::LeftParen : TokenType::RightParen, {}, i, false});
            ++i;
        } else if (c == U'=' || c == U'<' || c == U'>' || c == U'!') {
            i = readOperator(i);
        } else if (isDigit(c) || c == U'.' ||
                   ((c == U'-' || c == U'+') && i + 1 < n && startsNumber(i + 1))) {
            // A sign starts a number only when a digit or .digit follows it; in a > -x the - is
            // not a number, is no name start either, and ends in the unrecognised-character error.
            i = readNumber(i);
        } else if (isNameStart(c)) {
            qsizetype end = i;
            while (end < n && isNamePart(codePointAt(end))) end += width(codePointAt(end));
            // Keywords stay Name tokens here; isKeyword() tells them apart later, when the grammar
            // asks for one.
            m_tokens.push_back({TokenType::Name, m_text.sliced(i, end - i), i, false});
            i = end;
        } else {
            // The message quotes the whole character, two units wide for a surrogate pair.
            fail(QStringLiteral("无法识别的字符“%1”").arg(m_text.sliced(i, width(c))), i);
        }
    }
    // The End token sits at n, so errors at the end point just past the text and peek() always has
    // a final token to stop on.
    m_tokens.push_back({TokenType::End, {}, n, false});
}

bool FilterParser::startsNumber(qsizetype i) const {
    const QChar c = m_text[i];
    return isDigit(c.unicode()) || (c == u'.' && i + 1 < m_text.size() && isDigit(m_text[i + 1].unicode()));
}

qsizetype FilterParser::readString(qsizetype start) {
    QString value;
    qsizetype i = start + 1;
    while (true) {
        // Each pass copies the text up to the next quote; a doubled quote adds one apostrophe and
        // scanning resumes after both. For example, 'it''s' gives it's, and the index after the
        // final quote is returned.
        const qsizetype quote = m_text.indexOf(QLatin1Char('\''), i);
        // The missing-quote error points at the opening quote.
        if (quote < 0) fail(QStringLiteral("字符串缺少结束的单引号"), start);
        value += QStringView(m_text).sliced(i, quote - i);
        if (quote + 1 < m_text.size() && m_text[quote + 1] == u'\'') {
            value += QLatin1Char('\'');
            i = quote + 2;
        } else {
            m_tokens.push_back({TokenType::String, value, start, false});
            return quote + 1;
        }
    }
}

qsizetype FilterParser::readOperator(qsizetype start) {
    const QStringView rest = QStringView(m_text).sliced(start);
    // The two-character operators are tried before =, < and >, so <= is not read as < then =; a
    // lone ! matches none of them and falls through to the error.
    for (const char* op : {"<>", "<=", ">=", "!=", "=", "<", ">"}) {
        if (rest.startsWith(QLatin1String(op))) {
            m_tokens.push_back({TokenType::Operator, QString::fromLatin1(op), start, false});
            return start + qsizetype(qstrlen(op));
        }
    }
    fail(QStringLiteral("无法识别的字符“!”"), start);
}

qsizetype FilterParser::readNumber(qsizetype start) {
    qsizetype end = start;
    if (m_text[end] == u'-' || m_text[end] == u'+') ++end;
    while (end < m_text.size() && (isDigit(m_text[end].unicode()) || m_text[end] == u'.')) ++end;
    // An exponent is taken only when a digit follows the e, after an optional sign; otherwise end
    // stays on the e.
    if (end < m_text.size() && (m_text[end] == u'e' || m_text[end] == u'E')) {
        qsizetype exponent = end + 1;
        if (exponent < m_text.size() && (m_text[exponent] == u'-' || m_text[exponent] == u'+')) ++exponent;
        if (exponent < m_text.size() && isDigit(m_text[exponent].unicode())) {
            end = exponent;
            while (end < m_text.size() && isDigit(m_text[end].unicode())) ++end;
        }
    }
    qsizetype wordEnd = end;
    while (wordEnd < m_text.size() && isNamePart(codePointAt(wordEnd)))
        wordEnd += width(codePointAt(wordEnd));
    const QString number = m_text.sliced(start, wordEnd - start);
    bool ok = false;
    // Only validity is checked here; the token keeps the text, and parseOperand() converts it
    // again.
    number.toDouble(&ok);
    if (!ok) fail(QStringLiteral("无效的数字“%1”").arg(number), start);
    m_tokens.push_back({TokenType::Number, number, start, false});
    return wordEnd;
}

bool FilterParser::isKeyword(const Token& token, const char* keyword) const {
    // A bracketed name is never a keyword, and the match ignores letter case, so and, And and AND
    // all join terms.
    return token.type == TokenType::Name && !token.bracketed &&
           token.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool FilterParser::takeKeyword(const char* keyword) {
    if (!isKeyword(peek(), keyword)) return false;
    ++m_next;
    return true;
}

bool FilterParser::isReserved(const Token& token) const {
    // These words cannot stand as bare column names; parseOperand() accepts TRUE and FALSE as
    // values before it makes this check.
    for (const char* keyword : {"AND", "OR", "NOT", "LIKE", "IS", "NULL", "TRUE", "FALSE"}) {
        if (isKeyword(token, keyword)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Grammar.

NodePtr FilterParser::parseOr() {
    std::vector<NodePtr> terms;
    // Terms are collected flat, so a OR b OR c becomes one node with three terms; a single term is
    // returned unwrapped.
    terms.push_back(parseAnd());
    while (takeKeyword("OR")) terms.push_back(parseAnd());
    if (terms.size() == 1) return std::move(terms.front());
    return filterNodes::anyOf(std::move(terms));
}

NodePtr FilterParser::parseAnd() {
    std::vector<NodePtr> terms;
    // Each AND term comes from parseNot(), so a OR b AND c groups as a OR (b AND c).
    terms.push_back(parseNot());
    while (takeKeyword("AND")) terms.push_back(parseNot());
    if (terms.size() == 1) return std::move(terms.front());
    return filterNodes::allOf(std::move(terms));
}

NodePtr FilterParser::parseNot() {
    // NOT applies to whatever parseNot() reads next, which may be another NOT, a parenthesised
    // group or one comparison, so NOT a = 1 AND b = 2 negates only the first comparison.
    if (takeKeyword("NOT")) return filterNodes::negation(parseNot());
    if (peek().type == TokenType::LeftParen) {
        // The position of ( is kept for the message when the text ends before its matching ).
        const qsizetype open = take().pos;
        NodePtr inner = parseOr();
        if (peek().type != TokenType::RightParen) {
            fail(peek().type == TokenType::End
                     ? QStringLiteral("缺少与位置 %1 的左括号配对的右括号").arg(open + 1)
                     : QStringLiteral("此处应为 AND、OR 或右括号"),
                 peek().pos);
        }
        take();
        // Parentheses produce no node of their own; the inner tree is returned as is.
        return inner;
    }
    return parseComparison();
}

NodePtr FilterParser::parseComparison() {
    Operand left = parseOperand();
    // next is the token after the left operand. It stays valid while tokens are taken, because
    // m_tokens does not change after tokenize().
    const Token& next = peek();
    if (takeKeyword("IS")) {
        const bool negated = takeKeyword("NOT");
        if (!takeKeyword("NULL")) fail(QStringLiteral("IS 后面应为 NULL 或 NOT NULL"), peek().pos);
        // IS on a literal folds to a constant: a literal is never NULL, so IS NULL gives false and
        // IS NOT NULL gives true.
        if (left.type != Operand::Column) return filterNodes::constant(negated);
        return filterNodes::isNull(left.column, negated);
    }
    // NOT at this point can only begin NOT LIKE; a NOT = 1 fails at the token after NOT.
    const bool negatedLike = isKeyword(next, "NOT");
    if (negatedLike) {
        take();
        if (!isKeyword(peek(), "LIKE")) fail(QStringLiteral("NOT 后面应为 LIKE"), peek().pos);
    }
    if (takeKeyword("LIKE")) return makeLike(left, parseOperand(), negatedLike);
    // No token has been taken since next, because neither IS nor LIKE matched; at End the message
    // names the left operand.
    if (next.type != TokenType::Operator) {
        fail(next.type == TokenType::End ? QStringLiteral("“%1”后面缺少比较运算符").arg(left.text)
                                         : QStringLiteral("此处应为比较运算符（=、<>、<、>、<=、>=、LIKE）"),
             next.pos);
    }
    const CompareOp op = compareOp(take().text);
    return makeComparison(left, op, parseOperand());
}

FilterParser::Operand FilterParser::parseOperand() {
    const Token& token = peek();
    Operand operand;
    operand.pos = token.pos;
    operand.text = token.text;
    switch (token.type) {
        case TokenType::String:
            operand.type = Operand::Text;
            break;
        case TokenType::Number:
            operand.type = Operand::Number;
            // readNumber() has already checked this text, so the conversion succeeds.
            operand.number = token.text.toDouble();
            break;
        case TokenType::Name:
            if (isKeyword(token, "TRUE") || isKeyword(token, "FALSE")) {
                operand.type = Operand::Boolean;
                operand.boolean = isKeyword(token, "TRUE");
                break;
            }
            if (isReserved(token))
                fail(QStringLiteral("此处应为列名或值，而不是“%1”").arg(token.text), token.pos);
            operand.type = Operand::Column;
            // Without a ColumnIndex every name resolves to -1, so any filter naming a column
            // fails.
            operand.column = m_columnIndex ? m_columnIndex(token.text) : -1;
            if (operand.column < 0) fail(QStringLiteral("没有名为“%1”的列").arg(token.text), token.pos);
            // ColumnKind is only asked after the name has resolved, so it never receives -1.
            operand.kind = m_columnKind ? m_columnKind(operand.column) : ValueKind::Text;
            break;
        case TokenType::End:
            // fail() does not return, so neither error case falls through to take().
            fail(QStringLiteral("条件不完整，缺少列名或值"), token.pos);
        default:
            fail(QStringLiteral("此处应为列名或值"), token.pos);
    }
    take();
    return operand;
}

CompareOp FilterParser::compareOp(const QString& op) {
    // Only operator-token text from readOperator() arrives here, so anything not matched above is
    // >=.
    if (op == u"=") return CompareOp::Equal;
    if (op == u"<>" || op == u"!=") return CompareOp::NotEqual;
    if (op == u"<") return CompareOp::Less;
    if (op == u">") return CompareOp::Greater;
    if (op == u"<=") return CompareOp::LessEqual;
    return CompareOp::GreaterEqual;
}

CompareOp FilterParser::mirrored(CompareOp op) {
    // Used when the operands are swapped to put the column on the left, so 5 < price becomes price
    // > 5; = and <> are symmetric and pass through unchanged.
    switch (op) {
        case CompareOp::Less:
            return CompareOp::Greater;
        case CompareOp::Greater:
            return CompareOp::Less;
        case CompareOp::LessEqual:
            return CompareOp::GreaterEqual;
        case CompareOp::GreaterEqual:
            return CompareOp::LessEqual;
        default:
            return op;
    }
}

QString FilterParser::literalText(const Operand& operand) {
    // Booleans give True or False; any other operand gives its text as written, which for a string
    // is its value without the quotes.
    if (operand.type == Operand::Boolean)
        return operand.boolean ? QStringLiteral("True") : QStringLiteral("False");
    return operand.text;
}

NodePtr FilterParser::makeLike(const Operand& subject, const Operand& pattern, bool negated) {
    // The pattern must be a literal; a number or TRUE used as a pattern is matched as its text.
    if (pattern.type == Operand::Column) fail(QStringLiteral("LIKE 后面应为用单引号括起的模式"), pattern.pos);
    if (subject.type != Operand::Column) {
        // With no column on either side the match is worked out now, so 'abc' LIKE 'a%' becomes
        // the constant true.
        const bool match = LikePattern(literalText(pattern)).matches(literalText(subject));
        return filterNodes::constant(match != negated);
    }
    return filterNodes::like(subject.column, subject.kind, literalText(pattern), negated);
}

NodePtr FilterParser::makeComparison(Operand left, CompareOp op, Operand right) {
    // Putting the column on the left means every node below compares the column with the literal
    // or with a second column.
    if (left.type != Operand::Column && right.type == Operand::Column) {
        std::swap(left, right);
        op = mirrored(op);
    }
    // Neither side is a column here, so the term becomes a constant.
    if (left.type != Operand::Column) return filterNodes::constant(compareLiterals(left, op, right));
    if (right.type == Operand::Column)
        return filterNodes::compareColumns(left.column, left.kind, op, right.column, right.kind);
    if (filterNodes::isNumberKind(left.kind))
        return filterNodes::compareNumber(left.column, op, numberFor(left, right));
    if (left.kind == ValueKind::Boolean)
        return filterNodes::compareBoolean(left.column, op, booleanFor(left, right));
    // Text and other kinds compare with the literal's text, so a number literal 5 compares as the
    // text 5.
    return filterNodes::compareText(left.column, left.kind, op, literalText(right));
}

bool FilterParser::compareLiterals(const Operand& left, CompareOp op, const Operand& right) {
    // Unless a side is a quoted string, both are compared as numbers, with TRUE as 1 and FALSE as
    // 0, so TRUE = 1 holds. With any string both sides compare as text ignoring case, so 10 =
    // '10.0' is false.
    if (left.type != Operand::Text && right.type != Operand::Text) {
        const double a = left.type == Operand::Boolean ? double(left.boolean) : left.number;
        const double b = right.type == Operand::Boolean ? double(right.boolean) : right.number;
        return filterNodes::holds(op, filterNodes::order(a, b));
    }
    return filterNodes::holds(op, caseFolding::compareIgnoringCase(literalText(left), literalText(right)));
}

double FilterParser::numberFor(const Operand& column, const Operand& literal) const {
    // A quoted literal must read as a number after trimming, so price = ' 12 ' gives 12 and price
    // = 'abc' throws.
    if (literal.type == Operand::Number) return literal.number;
    if (literal.type == Operand::Boolean) return literal.boolean ? 1 : 0;
    bool ok = false;
    const double number = literal.text.trimmed().toDouble(&ok);
    if (!ok) fail(QStringLiteral("列“%1”是数值，不能与“%2”比较").arg(column.text, literal.text), literal.pos);
    return number;
}

bool FilterParser::booleanFor(const Operand& column, const Operand& literal) const {
    if (literal.type == Operand::Boolean) return literal.boolean;
    // Any nonzero number counts as true; a quoted literal must be true, 1, -1, false or 0, in any
    // letter case, after trimming.
    if (literal.type == Operand::Number) return literal.number != 0;
    const QString word = literal.text.trimmed();
    for (const char* yes : {"true", "1", "-1"}) {
        if (word.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return true;
    }
    for (const char* no : {"false", "0"}) {
        if (word.compare(QLatin1String(no), Qt::CaseInsensitive) == 0) return false;
    }
    // fail() throws, so no return follows the loops.
    fail(QStringLiteral("列“%1”只取真或假，不能与“%2”比较").arg(column.text, literal.text), literal.pos);
}

}  // namespace db
