/*
 * Defines the node classes behind the filterNodes factory functions. The parser calls those
 * functions, and each returns a heap node owned through NodePtr. FilterExpression then calls
 * eval() on the root with a pointer to a row's first value. Leaf nodes index that row by their
 * resolved column numbers and read values through the helpers here, which present NULL as empty
 * text, 0 or false; only IsNullNode looks at NULL directly. OR, AND and NOT nodes own their
 * children, and OR and AND stop at the first deciding term. anyOf() merges an OR made only of LIKE
 * terms into one flat node.
 */
#include "db/FilterNodes.h"

#include <utility>

#include "db/CaseFolding.h"
#include "db/LikePattern.h"
#include "db/Values.h"

namespace db::filterNodes {

namespace {

using caseFolding::compareIgnoringCase;
using caseFolding::equalsIgnoringCase;

// True when the value holds a QString, which is then read in place. The type is read through the
// variant's inline accessors: this runs for every row and filter term, and QVariant::metaType()
// is an out-of-line call.
inline bool holdsText(const QVariant& value) {
    return value.data_ptr().typeInterface() == QMetaType::fromType<QString>().iface();
}

// Only valid after holdsText() returned true; the view points into the variant, so the row must
// outlive it.
inline QStringView textIn(const QVariant& value) {
    return *static_cast<const QString*>(value.constData());
}

// The text the data layer shows for a value that is not a QString. NULL gives an empty text.
inline QString otherText(const QVariant& value, ValueKind kind) {
    // An invalid variant and a null one both give an empty QString; any other value is formatted
    // by values::toText for its column kind.
    return !value.isValid() || value.isNull() ? QString() : values::toText(value, kind);
}

// The text the data layer shows for a value: a QString is viewed in place, any other value is
// converted into scratch.
inline QStringView valueText(const QVariant& value, ValueKind kind, QString& scratch) {
    // The returned view may point into scratch, so scratch must live as long as the view, as in
    // the eval() methods that declare it.
    if (holdsText(value)) return textIn(value);
    scratch = otherText(value, kind);
    return scratch;
}

inline double valueNumber(const QVariant& value) {
    // NULL reads as 0, so a term like qty = 0 also matches rows whose qty is NULL.
    return value.isNull() ? 0.0 : value.toDouble();
}

inline bool valueBoolean(const QVariant& value) {
    // NULL reads as false, so flag = FALSE also matches rows whose flag is NULL.
    return !value.isNull() && value.toBool();
}

class ConstantNode : public Node {
public:
    explicit ConstantNode(bool value) : m_value(value) {}
    // Built by the parser for terms whose operands are all literals, which it works out before any
    // row is seen.
    bool eval(const QVariant*) const override { return m_value; }

private:
    bool m_value;
};

class OrNode : public Node {
public:
    explicit OrNode(std::vector<NodePtr> terms) : m_terms(std::move(terms)) {}
    bool eval(const QVariant* row) const override {
        for (const NodePtr& term : m_terms) {
            // Stops at the first true term, so later terms are not evaluated for that row.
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
            // Stops at the first false term.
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
        // A QString cell is matched in place; any other cell, NULL included, is matched as its
        // display text, which for NULL is empty.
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
    // Exposed so anyOf() can copy the term out into an AnyLikeNode.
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
    // Tests the raw variant, unlike the comparison nodes, which read NULL as empty text, 0 or
    // false; a default-constructed QVariant also reports null.
    bool eval(const QVariant* row) const override { return row[m_column].isNull() != m_negated; }

private:
    int m_column;
    bool m_negated;
};

class TextCompareNode : public Node {
public:
    TextCompareNode(int column, ValueKind kind, CompareOp op, QStringView literal)
        : m_column(column), m_kind(kind), m_op(op), m_literal(caseFolding::foldText(literal)) {}
    bool eval(const QVariant* row) const override {
        // Declared per evaluation because valueText() may return a view into it.
        QString scratch;
        const QStringView text = valueText(row[m_column], m_kind, scratch);
        // = and <> use the equality test; the other operators use the sign of
        // compareIgnoringCase() through holds().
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
        // order() gives -1, 0 or 1. For example, a cell of 3 against a literal of 5 gives -1, so <
        // holds and >= does not.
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
        // As ints, false is 0 and true is 1, so flag > FALSE matches only cells that read as true.
        return holds(m_op, order(int(valueBoolean(row[m_column])), int(m_literal)));
    }

private:
    int m_column;
    CompareOp m_op;
    bool m_literal;
};

class ColumnsCompareNode : public Node {
public:
    ColumnsCompareNode(int left, ValueKind leftKind, CompareOp op, int right, ValueKind rightKind)
        : m_left(left), m_right(right), m_leftKind(leftKind), m_rightKind(rightKind), m_op(op) {
        // The mode is fixed once here. Two number kinds, Integer and Float in any mix, compare as
        // doubles, and two booleans compare as 0/1. Any other pair keeps the default Text and
        // compares the two display texts ignoring case.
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
        // Two scratch strings, because both views may point into scratch storage at the same time.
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

}  // namespace

NodePtr constant(bool value) {
    return std::make_unique<ConstantNode>(value);
}

NodePtr anyOf(std::vector<NodePtr> terms) {
    std::vector<LikeTerm> likes;
    for (const NodePtr& term : terms) {
        // dynamic_cast checks whether each term is a plain LikeNode. The first term that is not
        // returns an OrNode over the original terms, which the loop has only read.
        const auto* like = dynamic_cast<const LikeNode*>(term.get());
        if (!like) return std::make_unique<OrNode>(std::move(terms));
        // Copies the LikeTerm, pattern included; the LikeNode objects are freed with terms when
        // the function returns.
        likes.push_back(like->term());
    }
    return std::make_unique<AnyLikeNode>(std::move(likes));
}

NodePtr allOf(std::vector<NodePtr> terms) {
    // Always an AndNode; parseAnd() only calls this with two or more terms.
    return std::make_unique<AndNode>(std::move(terms));
}

NodePtr negation(NodePtr term) {
    return std::make_unique<NotNode>(std::move(term));
}

NodePtr isNull(int column, bool negated) {
    return std::make_unique<IsNullNode>(column, negated);
}

NodePtr like(int column, ValueKind kind, QStringView pattern, bool negated) {
    return std::make_unique<LikeNode>(LikeTerm(column, kind, pattern, negated));
}

NodePtr compareText(int column, ValueKind kind, CompareOp op, QStringView literal) {
    return std::make_unique<TextCompareNode>(column, kind, op, literal);
}

NodePtr compareNumber(int column, CompareOp op, double literal) {
    return std::make_unique<NumberCompareNode>(column, op, literal);
}

NodePtr compareBoolean(int column, CompareOp op, bool literal) {
    return std::make_unique<BooleanCompareNode>(column, op, literal);
}

NodePtr compareColumns(int left, ValueKind leftKind, CompareOp op, int right, ValueKind rightKind) {
    return std::make_unique<ColumnsCompareNode>(left, leftKind, op, right, rightKind);
}

}  // namespace db::filterNodes
