#include "ui/GridModel.h"

#include "ui/Guard.h"

namespace ui {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {
    connectSource();
    rebuildMap();
}

void GridModel::connectSource() {
    connect(&m_source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&m_source, &QAbstractItemModel::modelReset, this, [this] {
        rebuildMap();
        endResetModel();
    });
    connect(&m_source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(&m_source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(&m_source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    connect(&m_source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&m_source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                if (columnCount() == 0) return;
                emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1));
            });
    connect(&m_source, &db::TableModel::errorOccurred, this, &GridModel::errorOccurred);
}

void GridModel::setDataSet(db::DataSet* set) {
    // The table model resets itself, which resets this model through the signals above.
    m_source.setDataSet(set);
}

void GridModel::setColumns(const QList<GridColumn>& columns) {
    beginResetModel();
    m_columns = columns;
    rebuildMap();
    endResetModel();
}

void GridModel::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridModel::rebuildMap() {
    m_map.clear();
    if (m_columns.isEmpty()) {
        for (int i = 0; i < m_source.columnCount(); ++i) m_map.push_back(i);
        return;
    }
    for (const GridColumn& column : m_columns) m_map.push_back(m_source.modelColumn(column.field));
}

QString GridModel::fieldAt(int column) const {
    if (column < 0 || column >= columnCount()) return {};
    if (!m_columns.isEmpty()) return m_columns.at(column).field;
    const db::DataSet* set = m_source.dataSet();
    return set ? set->column(m_source.dataSetColumn(m_map[column])).name : QString();
}

int GridModel::columnOf(const QString& field) const {
    for (int i = 0; i < columnCount(); ++i)
        if (fieldAt(i).compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int GridModel::dataSetColumn(int column) const {
    if (column < 0 || column >= columnCount() || m_map[column] < 0) return -1;
    return m_source.dataSetColumn(m_map[column]);
}

const GridColumn* GridModel::definition(int column) const {
    return column >= 0 && column < m_columns.size() ? &m_columns.at(column) : nullptr;
}

QModelIndex GridModel::sourceIndex(const QModelIndex& index) const {
    if (!index.isValid() || index.column() >= columnCount() || m_map[index.column()] < 0) return {};
    return m_source.index(index.row(), m_map[index.column()]);
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_source.rowCount(); }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_map.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const QModelIndex source = sourceIndex(index);
    if (source.isValid()) return m_source.data(source, role);
    if (role == Qt::DisplayRole || role == Qt::EditRole) return index.isValid() ? QString() : QVariant();
    return {};
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const QModelIndex source = sourceIndex(index);
    if (!source.isValid() || !(flags(index) & Qt::ItemIsEditable)) return false;
    // The table model reports a refused value itself; anything else it lets through is
    // shown here, since this runs inside the view's own code.
    bool stored = false;
    guard([&] { stored = m_source.setData(source, value, role); });
    return stored;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // The vertical header is the row indicator: it carries no text.
    if (orientation == Qt::Vertical) return QString();
    if (section < 0 || section >= columnCount()) return {};
    if (!m_columns.isEmpty()) {
        const GridColumn& column = m_columns.at(section);
        return column.title.isEmpty() ? column.field : column.title;
    }
    return fieldAt(section);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const QModelIndex source = sourceIndex(index);
    if (!source.isValid()) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Qt::ItemFlags flags = m_source.flags(source);
    const GridColumn* column = definition(index.column());
    if (m_readOnly || (column && column->readOnly)) flags &= ~Qt::ItemIsEditable;
    return flags;
}

}  // namespace ui
