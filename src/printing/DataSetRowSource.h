#pragma once

#include "report/RowSource.h"

namespace db {
class DataSet;
}

namespace printing {

// Hands the rows of an open data set to a report, by column name: the rows that pass the
// set's filter, in its sort order. The set is not owned and must outlive every use.
class DataSetRowSource : public report::RowSource {
public:
    explicit DataSetRowSource(const db::DataSet* set) : m_set(set) {}

    const db::DataSet* dataSet() const { return m_set; }

    int rowCount() const override;
    QStringList columns() const override;
    // An invalid value (printed empty) for a column the set does not have.
    QVariant value(int row, const QString& column) const override;

private:
    const db::DataSet* m_set;
};

}  // namespace printing
