/*
 * Builds a filter by parsing the text once into a node tree, then tests each row against that
 * tree; a null root matches every row.
 */
#include "db/FilterExpression.h"

#include "db/FilterNodes.h"
#include "db/FilterParser.h"

namespace db {

FilterExpression::FilterExpression() = default;

FilterExpression FilterExpression::parse(const QString& text, const ColumnIndex& columnIndex,
                                         const ColumnKind& columnKind) {
    FilterExpression filter;
    filter.m_text = text;
    // Blank text leaves m_root null, so isEmpty() is true, but m_text still keeps the text as
    // given.
    if (text.trimmed().isEmpty()) return filter;
    filter.m_root = FilterParser(text, columnIndex, columnKind).parse();
    return filter;
}

bool FilterExpression::matches(const QVariant* row) const {
    return !m_root || m_root->eval(row);
}

}  // namespace db
