#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "db/FilterExpression.h"
#include "db/FilterNodes.h"

namespace db {

// Reads the text of a filter expression into its compiled tree: the text is split into tokens,
// then parsed by recursive descent (OR binds looser than AND, AND looser than NOT), column names are
// resolved to numbers and each comparison gets the node for its operands' kinds. Terms with
// literals only are worked out here. Any problem throws db::Error naming the expression, the
// problem and its position.
class FilterParser {
public:
    FilterParser(const QString& text, const FilterExpression::ColumnIndex& columnIndex,
                 const FilterExpression::ColumnKind& columnKind);

    filterNodes::NodePtr parse();

private:
    enum class TokenType { End, Name, String, Number, Operator, LeftParen, RightParen };

    struct Token {
        TokenType type = TokenType::End;
        QString text;  // name (without brackets), literal value (apostrophes undoubled), number, operator
        qsizetype pos = 0;
        bool bracketed = false;
    };

    struct Operand {
        enum Type { Column, Text, Number, Boolean } type = Text;
        int column = -1;
        ValueKind kind = ValueKind::Text;
        QString text;  // column name or literal as written
        double number = 0;
        bool boolean = false;
        qsizetype pos = 0;
    };

    [[noreturn]] void fail(const QString& problem, qsizetype pos) const;

    // Tokens.
    char32_t codePointAt(qsizetype i) const;
    static qsizetype width(char32_t c) { return c > 0xFFFF ? 2 : 1; }
    void tokenize();
    static bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
    bool startsNumber(qsizetype i) const;
    qsizetype readString(qsizetype start);
    qsizetype readOperator(qsizetype start);
    qsizetype readNumber(qsizetype start);
    const Token& peek() const { return m_tokens[m_next]; }
    const Token& take() { return m_tokens[m_next++]; }
    bool isKeyword(const Token& token, const char* keyword) const;
    bool takeKeyword(const char* keyword);
    bool isReserved(const Token& token) const;

    // Grammar.
    filterNodes::NodePtr parseOr();
    filterNodes::NodePtr parseAnd();
    filterNodes::NodePtr parseNot();
    filterNodes::NodePtr parseComparison();
    Operand parseOperand();
    static filterNodes::CompareOp compareOp(const QString& op);
    static filterNodes::CompareOp mirrored(filterNodes::CompareOp op);
    static QString literalText(const Operand& operand);
    filterNodes::NodePtr makeLike(const Operand& subject, const Operand& pattern, bool negated);
    filterNodes::NodePtr makeComparison(Operand left, filterNodes::CompareOp op, Operand right);
    static bool compareLiterals(const Operand& left, filterNodes::CompareOp op, const Operand& right);
    double numberFor(const Operand& column, const Operand& literal) const;
    bool booleanFor(const Operand& column, const Operand& literal) const;

    const QString& m_text;
    const FilterExpression::ColumnIndex& m_columnIndex;
    const FilterExpression::ColumnKind& m_columnKind;
    std::vector<Token> m_tokens;
    std::size_t m_next = 0;
};

}  // namespace db
