#pragma once

#include <QStringView>
#include <QVariant>
#include <memory>
#include <vector>

#include "db/FilterExpression.h"
#include "db/ValueKind.h"

namespace db {

// One node of a compiled filter; evaluates against a row given by its first column value.
class FilterExpression::Node {
public:
    virtual ~Node() = default;
    virtual bool eval(const QVariant* row) const = 0;
};

// The compiled tree of a filter: the parser builds it through these functions, which choose the
// node for each term; the node classes themselves are private to the source file, where each
// node's evaluation and the value helpers it uses are compiled together.
namespace filterNodes {

using Node = FilterExpression::Node;
using NodePtr = std::unique_ptr<const Node>;

enum class CompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

// Whether op holds for the order of two values (negative, zero or positive). Inline with order()
// and isNumberKind(): comparison nodes call them for every row, and the parser for literals.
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

inline bool isNumberKind(ValueKind kind) {
    return kind == ValueKind::Integer || kind == ValueKind::Float;
}

NodePtr constant(bool value);
// Two or more terms. When every term is a LIKE the node tests them in one loop, without a call per
// term: the search filters of the lists are written that way.
NodePtr anyOf(std::vector<NodePtr> terms);
NodePtr allOf(std::vector<NodePtr> terms);
NodePtr negation(NodePtr term);
// column IS [NOT] NULL
NodePtr isNull(int column, bool negated);
// column [NOT] LIKE 'pattern'
NodePtr like(int column, ValueKind kind, QStringView pattern, bool negated);
// A column against a literal: as texts without regard to letter case, as numbers, or as true/false.
NodePtr compareText(int column, ValueKind kind, CompareOp op, QStringView literal);
NodePtr compareNumber(int column, CompareOp op, double literal);
NodePtr compareBoolean(int column, CompareOp op, bool literal);
// Two columns: numerically when both hold numbers, as true/false when both are boolean, otherwise
// as texts without regard to letter case.
NodePtr compareColumns(int left, ValueKind leftKind, CompareOp op, int right, ValueKind rightKind);

}  // namespace filterNodes
}  // namespace db
