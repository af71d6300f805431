#include "db/FilterExpression.h"

#include <array>
#include <vector>

#include "db/Error.h"
#include "db/Values.h"

namespace db {

// One node of a compiled filter; evaluates against a row given by its first column value.
class FilterExpression::Node {
public:
    virtual ~Node() = default;
    virtual bool eval(const QVariant* row) const = 0;
};

namespace {

using Node = FilterExpression::Node;
using NodePtr = std::unique_ptr<const Node>;

// ---------------------------------------------------------------------------------------------
// Text helpers. Letter case is folded one UTF-16 unit at a time (simple case folding), so a folded
// text keeps its length and positions; ASCII and CJK take the short way.

inline char16_t foldUnit(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (c >= 0x3000 && c < 0xA000) return c;  // CJK symbols, kana and ideographs have no case
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

QString foldText(QStringView text) {
    QString folded(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(folded.data());
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = foldUnit(text[i].unicode());
    return folded;
}

// True when text[at..] begins with the folded needle.
inline bool matchesAt(QStringView text, qsizetype at, QStringView foldedNeedle) {
    const QChar* hay = text.data() + at;
    for (qsizetype i = 0; i < foldedNeedle.size(); ++i) {
        if (foldUnit(hay[i].unicode()) != foldedNeedle[i].unicode()) return false;
    }
    return true;
}

// True for the ASCII characters that some non-ASCII character folds to (k from the Kelvin sign,
// s from the long s).
bool hasNonAsciiPreimage(char16_t ascii) {
    static const std::array<bool, 128> table = [] {
        std::array<bool, 128> found{};
        for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
            const char16_t folded = foldUnit(char16_t(c));
            if (folded < 0x80) found[folded] = true;
        }
        return found;
    }();
    return table[ascii];
}

// A folded piece of a pattern, with what a quick scan for its first character needs.
struct Needle {
    Needle() = default;
    explicit Needle(QString foldedText) : folded(std::move(foldedText)) {
        if (folded.isEmpty()) return;
        first = folded[0].unicode();
        if (first < 0x80 && !hasNonAsciiPreimage(first)) {
            quickScan = true;
            firstOther = (first >= u'a' && first <= u'z') ? char16_t(first - 32) : first;
        } else if (first >= 0x3000 && first < 0xA000) {
            quickScan = true;
            firstOther = first;
        }
    }

    QString folded;
    char16_t first = 0;
    char16_t firstOther = 0;  // the one other character that folds to first, or first itself
    bool quickScan = false;   // first and firstOther are the only characters that fold to first
};

// The first position of a needle whose quickScan holds, or -1.
inline qsizetype quickIndexOf(QStringView text, const Needle& needle) {
    const char16_t* data = text.utf16();
    const qsizetype last = text.size() - needle.folded.size();
    const QStringView rest = QStringView(needle.folded).sliced(1);
    for (qsizetype i = 0; i <= last; ++i) {
        if ((data[i] == needle.first || data[i] == needle.firstOther) && matchesAt(text, i + 1, rest))
            return i;
    }
    return -1;
}

// The first position of a non-empty needle, or -1.
qsizetype indexOfFolded(QStringView text, const Needle& needle) {
    if (needle.quickScan) return quickIndexOf(text, needle);
    const char16_t* data = text.utf16();
    const qsizetype last = text.size() - needle.folded.size();
    const QStringView rest = QStringView(needle.folded).sliced(1);
    for (qsizetype i = 0; i <= last; ++i) {
        if (foldUnit(data[i]) == needle.first && matchesAt(text, i + 1, rest)) return i;
    }
    return -1;
}

int compareIgnoringCase(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = foldUnit(a[i].unicode());
        const char16_t y = foldUnit(b[i].unicode());
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool startsWith(QStringView text, QStringView foldedPrefix) {
    return text.size() >= foldedPrefix.size() && matchesAt(text, 0, foldedPrefix);
}

inline bool endsWith(QStringView text, QStringView foldedSuffix) {
    return text.size() >= foldedSuffix.size() &&
           matchesAt(text, text.size() - foldedSuffix.size(), foldedSuffix);
}

bool equalsIgnoringCase(QStringView a, QStringView foldedB) {
    return a.size() == foldedB.size() && matchesAt(a, 0, foldedB);
}

// True when the value holds a QString, which is then read in place. The type is read through the
// variant's inline accessors: this runs for every row and filter term, and QVariant::metaType()
// is an out-of-line call.
inline bool holdsText(const QVariant& value) {
    return value.data_ptr().typeInterface() == QMetaType::fromType<QString>().iface();
}

inline QStringView textIn(const QVariant& value) {
    return *static_cast<const QString*>(value.constData());
}

// The text the data layer shows for a value that is not a QString. NULL gives an empty text.
inline QString otherText(const QVariant& value, ValueKind kind) {
    return !value.isValid() || value.isNull() ? QString() : values::toText(value, kind);
}

// The text the data layer shows for a value: a QString is viewed in place, any other value is
// converted into scratch.
inline QStringView valueText(const QVariant& value, ValueKind kind, QString& scratch) {
    if (holdsText(value)) return textIn(value);
    scratch = otherText(value, kind);
    return scratch;
}

inline double valueNumber(const QVariant& value) {
    return value.isNull() ? 0.0 : value.toDouble();
}

inline bool valueBoolean(const QVariant& value) {
    return !value.isNull() && value.toBool();
}

bool isNumberKind(ValueKind kind) {
    return kind == ValueKind::Integer || kind == ValueKind::Float;
}

// ---------------------------------------------------------------------------------------------
// LIKE patterns: % and * stand for any run of characters, _ for one character. Patterns without _
// are split at the wildcards into pieces found in order; the common shapes get their own path.

class LikePattern {
public:
    explicit LikePattern(QStringView pattern) {
        m_pattern = foldText(pattern);
        m_pattern.replace(QLatin1Char('*'), QLatin1Char('%'));
        if (m_pattern.contains(QLatin1Char('_'))) {
            m_shape = Shape::Wildcards;
            return;
        }
        if (!m_pattern.contains(QLatin1Char('%'))) {
            m_shape = Shape::Exact;
            return;
        }
        m_anchoredStart = !m_pattern.startsWith(QLatin1Char('%'));
        m_anchoredEnd = !m_pattern.endsWith(QLatin1Char('%'));
        for (const QString& piece : m_pattern.split(QLatin1Char('%'), Qt::SkipEmptyParts))
            m_pieces.emplace_back(piece);
        if (m_pieces.empty()) {
            m_shape = Shape::Anything;
            return;
        }
        m_needle = m_pieces.front();
        if (m_pieces.size() > 1)
            m_shape = Shape::Pieces;
        else if (m_anchoredStart)
            m_shape = Shape::Prefix;
        else if (m_anchoredEnd)
            m_shape = Shape::Suffix;
        else
            m_shape = m_needle.quickScan ? Shape::QuickContains : Shape::Contains;
    }

    bool matches(QStringView text) const {
        switch (m_shape) {
            case Shape::Anything:
                return true;
            case Shape::Exact:
                return equalsIgnoringCase(text, m_pattern);
            case Shape::Prefix:
                return startsWith(text, m_needle.folded);
            case Shape::Suffix:
                return endsWith(text, m_needle.folded);
            case Shape::QuickContains:  // '%x%' as every list search writes it
                return quickIndexOf(text, m_needle) >= 0;
            case Shape::Contains:
                return indexOfFolded(text, m_needle) >= 0;
            case Shape::Pieces:
                return matchesPieces(text);
            case Shape::Wildcards:
                return matchesWildcards(text);
        }
        return false;
    }

private:
    enum class Shape { Anything, Exact, Prefix, Suffix, QuickContains, Contains, Pieces, Wildcards };

    // The first piece is anchored at the start and the last at the end when the pattern does not
    // begin or end with %; the pieces between are taken at their first occurrence, which finds a
    // match whenever there is one.
    bool matchesPieces(QStringView text) const {
        qsizetype begin = 0;
        qsizetype end = text.size();
        qsizetype first = 0;
        qsizetype last = qsizetype(m_pieces.size());
        if (m_anchoredStart) {
            const QString& piece = m_pieces.front().folded;
            if (!startsWith(text, piece)) return false;
            begin = piece.size();
            ++first;
        }
        if (m_anchoredEnd) {
            const QString& piece = m_pieces.back().folded;
            if (end - begin < piece.size() || !endsWith(text, piece)) return false;
            end -= piece.size();
            --last;
        }
        for (qsizetype i = first; i < last; ++i) {
            const qsizetype at = indexOfFolded(text.sliced(begin, end - begin), m_pieces[i]);
            if (at < 0) return false;
            begin += at + m_pieces[i].folded.size();
        }
        return true;
    }

    // Backtracking over the last % seen; _ takes one character (a surrogate pair counts as one).
    bool matchesWildcards(QStringView text) const {
        const QStringView pattern = m_pattern;
        auto nextChar = [&text](qsizetype i) {
            return (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? i + 2
                                                                                                      : i + 1;
        };
        qsizetype t = 0;
        qsizetype p = 0;
        qsizetype star = -1;
        qsizetype resume = 0;
        while (t < text.size()) {
            if (p < pattern.size() && pattern[p] == u'%') {
                star = ++p;
                resume = t;
            } else if (p < pattern.size() &&
                       (pattern[p] == u'_' || foldUnit(text[t].unicode()) == pattern[p].unicode())) {
                t = pattern[p] == u'_' ? nextChar(t) : t + 1;
                ++p;
            } else if (star >= 0) {
                p = star;
                resume = nextChar(resume);
                t = resume;
            } else {
                return false;
            }
        }
        while (p < pattern.size() && pattern[p] == u'%') ++p;
        return p == pattern.size();
    }

    Shape m_shape = Shape::Anything;
    QString m_pattern;
    Needle m_needle;  // the first piece
    std::vector<Needle> m_pieces;
    bool m_anchoredStart = false;
    bool m_anchoredEnd = false;
};

// ---------------------------------------------------------------------------------------------
// Nodes.

enum class CompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

inline bool holds(CompareOp op, int order) {
    switch (op) {
        case CompareOp::Equal:
            return order == 0;
        case CompareOp::NotEqual:
            return order != 0;
        case CompareOp::Less:
            return order < 0;
        case CompareOp::Greater:
            return order > 0;
        case CompareOp::LessEqual:
            return order <= 0;
        case CompareOp::GreaterEqual:
            return order >= 0;
    }
    return false;
}

template <typename T>
inline int order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

class ConstantNode : public Node {
public:
    explicit ConstantNode(bool value) : m_value(value) {}
    bool eval(const QVariant*) const override { return m_value; }

private:
    bool m_value;
};

class OrNode : public Node {
public:
    explicit OrNode(std::vector<NodePtr> terms) : m_terms(std::move(terms)) {}
    bool eval(const QVariant* row) const override {
        for (const NodePtr& term : m_terms) {
            if (term->eval(row)) return true;
        }
        return false;
    }

private:
    std::vector<NodePtr> m_terms;
};

class AndNode : public Node {
public:
    explicit AndNode(std::vector<NodePtr> terms) : m_terms(std::move(terms)) {}
    bool eval(const QVariant* row) const override {
        for (const NodePtr& term : m_terms) {
            if (!term->eval(row)) return false;
        }
        return true;
    }

private:
    std::vector<NodePtr> m_terms;
};

class NotNode : public Node {
public:
    explicit NotNode(NodePtr term) : m_term(std::move(term)) {}
    bool eval(const QVariant* row) const override { return !m_term->eval(row); }

private:
    NodePtr m_term;
};

// column [NOT] LIKE 'pattern'
class LikeTerm {
public:
    LikeTerm(int column, ValueKind kind, QStringView pattern, bool negated)
        : m_column(column), m_kind(kind), m_pattern(pattern), m_negated(negated) {}
    bool eval(const QVariant* row) const {
        const QVariant& value = row[m_column];
        if (holdsText(value)) return m_pattern.matches(textIn(value)) != m_negated;
        return m_pattern.matches(otherText(value, m_kind)) != m_negated;
    }

private:
    int m_column;
    ValueKind m_kind;
    LikePattern m_pattern;
    bool m_negated;
};

class LikeNode : public Node {
public:
    explicit LikeNode(LikeTerm term) : m_term(std::move(term)) {}
    bool eval(const QVariant* row) const override { return m_term.eval(row); }
    const LikeTerm& term() const { return m_term; }

private:
    LikeTerm m_term;
};

// The search filters of the lists: LIKE terms joined with OR, evaluated without a call per term.
class AnyLikeNode : public Node {
public:
    explicit AnyLikeNode(std::vector<LikeTerm> terms) : m_terms(std::move(terms)) {}
    bool eval(const QVariant* row) const override {
        for (const LikeTerm& term : m_terms) {
            if (term.eval(row)) return true;
        }
        return false;
    }

private:
    std::vector<LikeTerm> m_terms;
};

class IsNullNode : public Node {
public:
    IsNullNode(int column, bool negated) : m_column(column), m_negated(negated) {}
    bool eval(const QVariant* row) const override { return row[m_column].isNull() != m_negated; }

private:
    int m_column;
    bool m_negated;
};

class TextCompareNode : public Node {
public:
    TextCompareNode(int column, ValueKind kind, CompareOp op, QStringView literal)
        : m_column(column), m_kind(kind), m_op(op), m_literal(foldText(literal)) {}
    bool eval(const QVariant* row) const override {
        QString scratch;
        const QStringView text = valueText(row[m_column], m_kind, scratch);
        if (m_op == CompareOp::Equal) return equalsIgnoringCase(text, m_literal);
        if (m_op == CompareOp::NotEqual) return !equalsIgnoringCase(text, m_literal);
        return holds(m_op, compareIgnoringCase(text, m_literal));
    }

private:
    int m_column;
    ValueKind m_kind;
    CompareOp m_op;
    QString m_literal;
};

class NumberCompareNode : public Node {
public:
    NumberCompareNode(int column, CompareOp op, double literal)
        : m_column(column), m_op(op), m_literal(literal) {}
    bool eval(const QVariant* row) const override {
        return holds(m_op, order(valueNumber(row[m_column]), m_literal));
    }

private:
    int m_column;
    CompareOp m_op;
    double m_literal;
};

class BooleanCompareNode : public Node {
public:
    BooleanCompareNode(int column, CompareOp op, bool literal)
        : m_column(column), m_op(op), m_literal(literal) {}
    bool eval(const QVariant* row) const override {
        return holds(m_op, order(int(valueBoolean(row[m_column])), int(m_literal)));
    }

private:
    int m_column;
    CompareOp m_op;
    bool m_literal;
};

// Two columns: numerically when both hold numbers, as true/false when both are boolean, otherwise
// as texts without regard to letter case.
class ColumnsCompareNode : public Node {
public:
    ColumnsCompareNode(int left, ValueKind leftKind, CompareOp op, int right, ValueKind rightKind)
        : m_left(left), m_right(right), m_leftKind(leftKind), m_rightKind(rightKind), m_op(op) {
        if (isNumberKind(leftKind) && isNumberKind(rightKind))
            m_kind = ValueKind::Float;
        else if (leftKind == ValueKind::Boolean && rightKind == ValueKind::Boolean)
            m_kind = ValueKind::Boolean;
    }
    bool eval(const QVariant* row) const override {
        const QVariant& a = row[m_left];
        const QVariant& b = row[m_right];
        if (m_kind == ValueKind::Float) return holds(m_op, order(valueNumber(a), valueNumber(b)));
        if (m_kind == ValueKind::Boolean)
            return holds(m_op, order(int(valueBoolean(a)), int(valueBoolean(b))));
        QString scratchA;
        QString scratchB;
        return holds(m_op, compareIgnoringCase(valueText(a, m_leftKind, scratchA),
                                               valueText(b, m_rightKind, scratchB)));
    }

private:
    int m_left;
    int m_right;
    ValueKind m_leftKind;
    ValueKind m_rightKind;
    CompareOp m_op;
    ValueKind m_kind = ValueKind::Text;
};

// ---------------------------------------------------------------------------------------------
// Lexer.

enum class TokenType { End, Name, String, Number, Operator, LeftParen, RightParen };

struct Token {
    TokenType type = TokenType::End;
    QString text;  // name (without brackets), literal value (apostrophes undoubled), number, operator
    qsizetype pos = 0;
    bool bracketed = false;
};

bool isNameStart(char32_t c) {
    return c == U'_' || QChar::isLetter(c);
}

bool isNamePart(char32_t c) {
    return c == U'_' || c == U'$' || c == U'#' || QChar::isLetterOrNumber(c);
}

class Parser {
public:
    Parser(const QString& text, const FilterExpression::ColumnIndex& columnIndex,
           const FilterExpression::ColumnKind& columnKind)
        : m_text(text), m_columnIndex(columnIndex), m_columnKind(columnKind) {}

    NodePtr parse() {
        tokenize();
        NodePtr root = parseOr();
        if (peek().type != TokenType::End) {
            fail(peek().type == TokenType::RightParen ? QStringLiteral("多余的右括号")
                                                      : QStringLiteral("此处应为 AND 或 OR"),
                 peek().pos);
        }
        return root;
    }

private:
    struct Operand {
        enum Type { Column, Text, Number, Boolean } type = Text;
        int column = -1;
        ValueKind kind = ValueKind::Text;
        QString text;  // column name or literal as written
        double number = 0;
        bool boolean = false;
        qsizetype pos = 0;
    };

    [[noreturn]] void fail(const QString& problem, qsizetype pos) const {
        throw Error(QStringLiteral("过滤条件“%1”无效：%2（位置 %3）")
                        .arg(m_text.trimmed(), problem, QString::number(pos + 1)));
    }

    // --- tokens ---

    char32_t codePointAt(qsizetype i) const {
        const QChar c = m_text[i];
        if (c.isHighSurrogate() && i + 1 < m_text.size() && m_text[i + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(c, m_text[i + 1]);
        return c.unicode();
    }

    static qsizetype width(char32_t c) { return c > 0xFFFF ? 2 : 1; }

    void tokenize() {
        qsizetype i = 0;
        const qsizetype n = m_text.size();
        while (i < n) {
            const char32_t c = codePointAt(i);
            if (QChar::isSpace(c)) {
                i += width(c);
            } else if (c == U'\'') {
                i = readString(i);
            } else if (c == U'[') {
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
                i = readNumber(i);
            } else if (isNameStart(c)) {
                qsizetype end = i;
                while (end < n && isNamePart(codePointAt(end))) end += width(codePointAt(end));
                m_tokens.push_back({TokenType::Name, m_text.sliced(i, end - i), i, false});
                i = end;
            } else {
                fail(QStringLiteral("无法识别的字符“%1”").arg(m_text.sliced(i, width(c))), i);
            }
        }
        m_tokens.push_back({TokenType::End, {}, n, false});
    }

    static bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

    bool startsNumber(qsizetype i) const {
        const QChar c = m_text[i];
        return isDigit(c.unicode()) ||
               (c == u'.' && i + 1 < m_text.size() && isDigit(m_text[i + 1].unicode()));
    }

    qsizetype readString(qsizetype start) {
        QString value;
        qsizetype i = start + 1;
        while (true) {
            const qsizetype quote = m_text.indexOf(QLatin1Char('\''), i);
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

    qsizetype readOperator(qsizetype start) {
        const QStringView rest = QStringView(m_text).sliced(start);
        for (const char* op : {"<>", "<=", ">=", "!=", "=", "<", ">"}) {
            if (rest.startsWith(QLatin1String(op))) {
                m_tokens.push_back({TokenType::Operator, QString::fromLatin1(op), start, false});
                return start + qsizetype(qstrlen(op));
            }
        }
        fail(QStringLiteral("无法识别的字符“!”"), start);
    }

    qsizetype readNumber(qsizetype start) {
        qsizetype end = start;
        if (m_text[end] == u'-' || m_text[end] == u'+') ++end;
        while (end < m_text.size() && (isDigit(m_text[end].unicode()) || m_text[end] == u'.')) ++end;
        if (end < m_text.size() && (m_text[end] == u'e' || m_text[end] == u'E')) {
            qsizetype exponent = end + 1;
            if (exponent < m_text.size() && (m_text[exponent] == u'-' || m_text[exponent] == u'+'))
                ++exponent;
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
        number.toDouble(&ok);
        if (!ok) fail(QStringLiteral("无效的数字“%1”").arg(number), start);
        m_tokens.push_back({TokenType::Number, number, start, false});
        return wordEnd;
    }

    const Token& peek() const { return m_tokens[m_next]; }
    const Token& take() { return m_tokens[m_next++]; }

    bool isKeyword(const Token& token, const char* keyword) const {
        return token.type == TokenType::Name && !token.bracketed &&
               token.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }

    bool takeKeyword(const char* keyword) {
        if (!isKeyword(peek(), keyword)) return false;
        ++m_next;
        return true;
    }

    bool isReserved(const Token& token) const {
        for (const char* keyword : {"AND", "OR", "NOT", "LIKE", "IS", "NULL", "TRUE", "FALSE"}) {
            if (isKeyword(token, keyword)) return true;
        }
        return false;
    }

    // --- grammar ---

    NodePtr parseOr() {
        std::vector<NodePtr> terms;
        terms.push_back(parseAnd());
        while (takeKeyword("OR")) terms.push_back(parseAnd());
        if (terms.size() == 1) return std::move(terms.front());
        std::vector<LikeTerm> likes;
        for (const NodePtr& term : terms) {
            const auto* like = dynamic_cast<const LikeNode*>(term.get());
            if (!like) return std::make_unique<OrNode>(std::move(terms));
            likes.push_back(like->term());
        }
        return std::make_unique<AnyLikeNode>(std::move(likes));
    }

    NodePtr parseAnd() {
        std::vector<NodePtr> terms;
        terms.push_back(parseNot());
        while (takeKeyword("AND")) terms.push_back(parseNot());
        if (terms.size() == 1) return std::move(terms.front());
        return std::make_unique<AndNode>(std::move(terms));
    }

    NodePtr parseNot() {
        if (takeKeyword("NOT")) return std::make_unique<NotNode>(parseNot());
        if (peek().type == TokenType::LeftParen) {
            const qsizetype open = take().pos;
            NodePtr inner = parseOr();
            if (peek().type != TokenType::RightParen) {
                fail(peek().type == TokenType::End
                         ? QStringLiteral("缺少与位置 %1 的左括号配对的右括号").arg(open + 1)
                         : QStringLiteral("此处应为 AND、OR 或右括号"),
                     peek().pos);
            }
            take();
            return inner;
        }
        return parseComparison();
    }

    NodePtr parseComparison() {
        Operand left = parseOperand();
        const Token& next = peek();
        if (takeKeyword("IS")) {
            const bool negated = takeKeyword("NOT");
            if (!takeKeyword("NULL")) fail(QStringLiteral("IS 后面应为 NULL 或 NOT NULL"), peek().pos);
            if (left.type != Operand::Column) return std::make_unique<ConstantNode>(negated);
            return std::make_unique<IsNullNode>(left.column, negated);
        }
        const bool negatedLike = isKeyword(next, "NOT");
        if (negatedLike) {
            take();
            if (!isKeyword(peek(), "LIKE")) fail(QStringLiteral("NOT 后面应为 LIKE"), peek().pos);
        }
        if (takeKeyword("LIKE")) return makeLike(left, parseOperand(), negatedLike);
        if (next.type != TokenType::Operator) {
            fail(next.type == TokenType::End
                     ? QStringLiteral("“%1”后面缺少比较运算符").arg(left.text)
                     : QStringLiteral("此处应为比较运算符（=、<>、<、>、<=、>=、LIKE）"),
                 next.pos);
        }
        const CompareOp op = compareOp(take().text);
        return makeComparison(left, op, parseOperand());
    }

    Operand parseOperand() {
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
                operand.column = m_columnIndex ? m_columnIndex(token.text) : -1;
                if (operand.column < 0) fail(QStringLiteral("没有名为“%1”的列").arg(token.text), token.pos);
                operand.kind = m_columnKind ? m_columnKind(operand.column) : ValueKind::Text;
                break;
            case TokenType::End:
                fail(QStringLiteral("条件不完整，缺少列名或值"), token.pos);
            default:
                fail(QStringLiteral("此处应为列名或值"), token.pos);
        }
        take();
        return operand;
    }

    static CompareOp compareOp(const QString& op) {
        if (op == u"=") return CompareOp::Equal;
        if (op == u"<>" || op == u"!=") return CompareOp::NotEqual;
        if (op == u"<") return CompareOp::Less;
        if (op == u">") return CompareOp::Greater;
        if (op == u"<=") return CompareOp::LessEqual;
        return CompareOp::GreaterEqual;
    }

    static CompareOp mirrored(CompareOp op) {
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

    static QString literalText(const Operand& operand) {
        if (operand.type == Operand::Boolean)
            return operand.boolean ? QStringLiteral("True") : QStringLiteral("False");
        return operand.text;
    }

    NodePtr makeLike(const Operand& subject, const Operand& pattern, bool negated) {
        if (pattern.type == Operand::Column)
            fail(QStringLiteral("LIKE 后面应为用单引号括起的模式"), pattern.pos);
        if (subject.type != Operand::Column) {
            const bool match = LikePattern(literalText(pattern)).matches(literalText(subject));
            return std::make_unique<ConstantNode>(match != negated);
        }
        return std::make_unique<LikeNode>(
            LikeTerm(subject.column, subject.kind, literalText(pattern), negated));
    }

    NodePtr makeComparison(Operand left, CompareOp op, Operand right) {
        if (left.type != Operand::Column && right.type == Operand::Column) {
            std::swap(left, right);
            op = mirrored(op);
        }
        if (left.type != Operand::Column)
            return std::make_unique<ConstantNode>(compareLiterals(left, op, right));
        if (right.type == Operand::Column)
            return std::make_unique<ColumnsCompareNode>(left.column, left.kind, op, right.column, right.kind);
        if (isNumberKind(left.kind))
            return std::make_unique<NumberCompareNode>(left.column, op, numberFor(left, right));
        if (left.kind == ValueKind::Boolean)
            return std::make_unique<BooleanCompareNode>(left.column, op, booleanFor(left, right));
        return std::make_unique<TextCompareNode>(left.column, left.kind, op, literalText(right));
    }

    static bool compareLiterals(const Operand& left, CompareOp op, const Operand& right) {
        if (left.type != Operand::Text && right.type != Operand::Text) {
            const double a = left.type == Operand::Boolean ? double(left.boolean) : left.number;
            const double b = right.type == Operand::Boolean ? double(right.boolean) : right.number;
            return holds(op, order(a, b));
        }
        return holds(op, compareIgnoringCase(literalText(left), literalText(right)));
    }

    double numberFor(const Operand& column, const Operand& literal) const {
        if (literal.type == Operand::Number) return literal.number;
        if (literal.type == Operand::Boolean) return literal.boolean ? 1 : 0;
        bool ok = false;
        const double number = literal.text.trimmed().toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("列“%1”是数值，不能与“%2”比较").arg(column.text, literal.text), literal.pos);
        return number;
    }

    bool booleanFor(const Operand& column, const Operand& literal) const {
        if (literal.type == Operand::Boolean) return literal.boolean;
        if (literal.type == Operand::Number) return literal.number != 0;
        const QString word = literal.text.trimmed();
        for (const char* yes : {"true", "1", "-1"}) {
            if (word.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return true;
        }
        for (const char* no : {"false", "0"}) {
            if (word.compare(QLatin1String(no), Qt::CaseInsensitive) == 0) return false;
        }
        fail(QStringLiteral("列“%1”只取真或假，不能与“%2”比较").arg(column.text, literal.text), literal.pos);
    }

    const QString& m_text;
    const FilterExpression::ColumnIndex& m_columnIndex;
    const FilterExpression::ColumnKind& m_columnKind;
    std::vector<Token> m_tokens;
    std::size_t m_next = 0;
};

}  // namespace

FilterExpression::FilterExpression() = default;

FilterExpression FilterExpression::parse(const QString& text, const ColumnIndex& columnIndex,
                                         const ColumnKind& columnKind) {
    FilterExpression filter;
    filter.m_text = text;
    if (text.trimmed().isEmpty()) return filter;
    filter.m_root = Parser(text, columnIndex, columnKind).parse();
    return filter;
}

bool FilterExpression::matches(const QVariant* row) const {
    return !m_root || m_root->eval(row);
}

}  // namespace db
