/*
 * Holds rows as value lists indexed by column position, with a name-to-position map kept in step
 * with the column list. addColumn is the only place both grow, so a name first seen in setValue or
 * a map row becomes a column for the whole source. Older rows are not extended and read that
 * column as null.
 */
#include "report/MemoryRowSource.h"

namespace report {

MemoryRowSource::MemoryRowSource(const QStringList& columns) {
    setColumns(columns);
}

void MemoryRowSource::setColumns(const QStringList& columns) {
    m_columns.clear();
    m_index.clear();
    for (const QString& column : columns) addColumn(column);
}

int MemoryRowSource::addColumn(const QString& column) {
    const int existing = columnIndex(column);
    if (existing >= 0) return existing;
    m_columns.append(column);
    // Keyed upper-case, so "Drug" and "DRUG" are one column; a later name that differs only in
    // case gets the first one's index and keeps the first spelling in columns().
    m_index.insert(column.toUpper(), static_cast<int>(m_columns.size()) - 1);
    return static_cast<int>(m_columns.size()) - 1;
}

int MemoryRowSource::columnIndex(const QString& column) const {
    return m_index.value(column.toUpper(), -1);
}

void MemoryRowSource::addRow(const QVariantList& values) {
    m_rows.append(values);
}

void MemoryRowSource::addRow(const QVariantMap& values) {
    m_rows.append(QVariantList());
    for (auto it = values.cbegin(); it != values.cend(); ++it) setValue(rowCount() - 1, it.key(), it.value());
}

void MemoryRowSource::setValue(int row, const QString& column, const QVariant& value) {
    if (row < 0 || row >= rowCount()) return;
    const int index = addColumn(column);
    QVariantList& values = m_rows[row];
    while (values.size() <= index) values.append(QVariant());
    values[index] = value;
}

QVariant MemoryRowSource::value(int row, const QString& column) const {
    if (row < 0 || row >= rowCount()) return {};
    const int index = columnIndex(column);
    const QVariantList& values = m_rows.at(row);
    return index >= 0 && index < values.size() ? values.at(index) : QVariant();
}

}  // namespace report
