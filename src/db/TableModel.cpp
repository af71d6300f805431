/*
 * Shows a DataSet to Qt views. rebuild maps each model column to a data set field that is not
 * hidden; the set's reset and row signals become model notifications; data and headerData read
 * through that map; setData writes an edit back with setTextAt. setDataSet attaches a set and
 * drops the connections to the previous one, and a null set leaves an empty model.
 */
#include "db/TableModel.h"

#include "db/Error.h"

namespace db {

TableModel::TableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TableModel::setDataSet(DataSet* set) {
    // Old links are cut first, so signals from a previously shown set no longer change this model.
    for (const auto& link : m_links) disconnect(link);
    m_links.clear();
    m_set = set;
    if (set) {
        m_links.push_back(connect(set, &DataSet::reset, this, &TableModel::rebuild));
        m_links.push_back(connect(set, &DataSet::rowChanged, this, [this](int row) {
            if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        }));
        // The set has already changed when it signals; the view asks for the counts afterwards.
        m_links.push_back(connect(set, &DataSet::rowInserted, this, [this](int row) {
            beginInsertRows({}, row, row);
            endInsertRows();
        }));
        m_links.push_back(connect(set, &DataSet::rowRemoved, this, [this](int row) {
            beginRemoveRows({}, row, row);
            endRemoveRows();
        }));
    }
    // Also runs for a null set, which leaves the model with no columns.
    rebuild();
}

void TableModel::rebuild() {
    // A full reset, because the hidden fields may differ: fields 0 (hidden), 1 and 2 give
    // m_columns {1, 2}.
    beginResetModel();
    m_columns.clear();
    if (m_set)
        for (int i = 0; i < m_set->fieldCount(); ++i)
            if (!m_set->column(i).hidden) m_columns.push_back(i);
    endResetModel();
}

int TableModel::modelColumn(const QString& fieldName) const {
    if (!m_set) return -1;
    const int field = m_set->fieldIndex(fieldName);
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_columns[i] == field) return i;
    return -1;
}

int TableModel::rowCount(const QModelIndex& parent) const {
    // A set that is not active shows no rows.
    return parent.isValid() || !m_set || !m_set->isActive() ? 0 : m_set->recordCount();
}

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_set || index.row() >= m_set->recordCount()) return {};
    const int column = m_columns.at(index.column());
    switch (role) {
        case Qt::DisplayRole:
        // Edit uses the same formatted text as display, so an editor opens on exactly what the
        // grid shows.
        case Qt::EditRole: return m_set->textAt(index.row(), column);
        case Qt::TextAlignmentRole: {
            const ValueKind kind = m_set->column(column).kind;
            const bool number = kind == ValueKind::Float || kind == ValueKind::Integer;
            return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
        }
        default: return {};
    }
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !m_set) return false;
    const int column = m_columns.at(index.column());
    // An unchanged text returns true without calling setTextAt, so the row is not marked as
    // changed.
    if (m_set->textAt(index.row(), column) == value.toString()) return true;
    try {
        m_set->setTextAt(index.row(), column, value.toString());
        return true;
    } catch (const Error& e) {
        // The refused value is not stored; the view learns of it only through errorOccurred.
        emit errorOccurred(e.message());
        return false;
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers count from 1.
    if (orientation == Qt::Vertical) return section + 1;
    if (!m_set || section >= int(m_columns.size())) return {};
    return m_set->column(m_columns[section]).name;
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_set && m_set->lockType() != DataSet::LockType::ReadOnly) flags |= Qt::ItemIsEditable;
    return flags;
}

}  // namespace db
