/*
 * Reads rows and column names straight from the wrapped data set; a null or closed set reports no
 * rows and no columns.
 */
#include "printing/DataSetRowSource.h"

#include "db/DataSet.h"

namespace printing {

int DataSetRowSource::rowCount() const {
    return m_set && m_set->isActive() ? m_set->recordCount() : 0;
}

QStringList DataSetRowSource::columns() const {
    return m_set && m_set->isActive() ? m_set->fieldNames() : QStringList();
}

QVariant DataSetRowSource::value(int row, const QString& column) const {
    // A row out of range, which includes every row of a closed set, gives an invalid value before
    // the set is touched.
    if (row < 0 || row >= rowCount()) return {};
    const int index = m_set->fieldIndex(column);
    return index < 0 ? QVariant() : m_set->valueAt(row, index);
}

}  // namespace printing
