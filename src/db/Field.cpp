/*
 * Reads and writes one column at the set's current row. Reads go through the set's visible-row
 * access at recNo - 1, and writes through its cell setter. Conversions between texts, numbers and
 * date-times are left to the values helpers, which are given the column's kind or name.
 */
#include "db/Field.h"

#include <cmath>

#include "db/DataSet.h"
#include "db/Values.h"

namespace db {

const QString& Field::name() const { return m_set->column(m_index).name; }

ValueKind Field::kind() const { return m_set->column(m_index).kind; }

QVariant Field::value() const {
    // recNo is 1-based and is 0 on an empty set, so row is -1 there and the value reads as NULL.
    const int row = m_set->recNo() - 1;
    return row >= 0 ? m_set->valueAt(row, m_index) : QVariant();
}

bool Field::isNull() const { return value().isNull(); }

QString Field::asString() const { return values::toText(value(), kind()); }

// The double is rounded to the nearest integer, with halves away from zero, so 2.5 gives 3 and
// -2.5 gives -3.
int Field::asInteger() const { return int(std::lround(values::toDouble(value(), name()))); }

double Field::asFloat() const { return values::toDouble(value(), name()); }

bool Field::asBoolean() const {
    const QVariant v = value();
    if (v.isNull()) return false;
    return values::convert(v, ValueKind::Boolean, name()).toBool();
}

QDateTime Field::asDateTime() const { return values::toDateTime(value(), name()); }

void Field::setValue(const QVariant& value) { m_set->setCellValue(m_index, value); }

void Field::setAsString(const QString& text) { m_set->setCellValue(m_index, values::fromText(text, kind(), name())); }

}  // namespace db
