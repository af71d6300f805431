#pragma once

#include <QHash>
#include <QList>
#include <QVariantMap>

#include "report/RowSource.h"

namespace report {

// Rows held in memory: sample rows of the designer, rows read from a CSV file, tests.
class MemoryRowSource : public RowSource {
public:
    MemoryRowSource() = default;
    explicit MemoryRowSource(const QStringList& columns);

    void setColumns(const QStringList& columns);
    // Values in column order; missing trailing values are null.
    void addRow(const QVariantList& values);
    // Values by column name; names not yet known become new columns.
    void addRow(const QVariantMap& values);
    void setValue(int row, const QString& column, const QVariant& value);

    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    QStringList columns() const override { return m_columns; }
    QVariant value(int row, const QString& column) const override;

private:
    int columnIndex(const QString& column) const;
    int addColumn(const QString& column);

    QStringList m_columns;
    QHash<QString, int> m_index;  // upper-case name -> position
    QList<QVariantList> m_rows;
};

}  // namespace report
