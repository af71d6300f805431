/*
 * Presents a db::DataSet to Qt views as a flat table. m_map translates each shown column to a data
 * set column, and rebuild recreates it whenever the set or the column definitions change. The
 * set's signals, linked in followDataSet, become model resets and row signals. setData sends edits
 * to the data set after a fixed-list check. flags decides whether a cell is editable from the data
 * set's lock, the model's read-only switch and the column's definition.
 */
#include "ui/GridModel.h"

#include "db/Error.h"
#include "ui/Guard.h"

namespace ui {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setDataSet(db::DataSet* set) {
    // Drops the old set's links first so its signals no longer reach this model.
    for (const auto& link : m_links) disconnect(link);
    m_links.clear();
    m_set = set;
    if (set) followDataSet();
    rebuild();
}

// The set has already changed when it signals; the view asks for the counts afterwards.
void GridModel::followDataSet() {
    m_links.push_back(connect(m_set, &db::DataSet::reset, this, &GridModel::rebuild));
    m_links.push_back(connect(m_set, &db::DataSet::rowChanged, this, [this](int row) {
        // index() with an out-of-range row or with column -1 would be invalid, so such signals are
        // ignored.
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }));
    m_links.push_back(connect(m_set, &db::DataSet::rowInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        endInsertRows();
    }));
    m_links.push_back(connect(m_set, &db::DataSet::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    }));
}

void GridModel::rebuild() {
    // The map changes only between begin and end, so views never read the new map against the old
    // layout.
    beginResetModel();
    rebuildMap();
    endResetModel();
}

void GridModel::setColumns(const QList<GridColumn>& columns) {
    m_columns = columns;
    rebuild();
}

void GridModel::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    // One dataChanged over the whole table makes views ask flags again; an empty table is skipped
    // because index(-1, -1) would be invalid.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool GridModel::isShown(int dataSetColumn) const {
    // A negative index (field not found) counts as not shown; m_set must be set.
    return dataSetColumn >= 0 && !m_set->column(dataSetColumn).hidden;
}

// There are three cases. Without a set, each definition gets -1, so titles show over empty cells.
// Without definitions, every non-hidden field is taken in the set's order. Otherwise there is one
// entry per definition: definitions Name and Missing with field indexes 2 and -1 give [2, -1], and
// a definition naming a hidden field also gets -1.
void GridModel::rebuildMap() {
    m_map.clear();
    if (!m_set) {
        m_map.assign(size_t(m_columns.size()), -1);
        return;
    }
    if (m_columns.isEmpty()) {
        for (int i = 0; i < m_set->fieldCount(); ++i)
            if (isShown(i)) m_map.push_back(i);
        return;
    }
    for (const GridColumn& column : m_columns) {
        const int field = m_set->fieldIndex(column.field);
        m_map.push_back(isShown(field) ? field : -1);
    }
}

QString GridModel::fieldAt(int column) const {
    if (column < 0 || column >= columnCount()) return {};
    if (!m_columns.isEmpty()) return m_columns.at(column).field;
    return m_set ? m_set->column(m_map[column]).name : QString();
}

int GridModel::columnOf(const QString& field) const {
    // A linear scan; the first matching column wins.
    for (int i = 0; i < columnCount(); ++i)
        if (fieldAt(i).compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int GridModel::dataSetColumn(int column) const {
    if (column < 0 || column >= columnCount()) return -1;
    return m_map[column];
}

const GridColumn* GridModel::definition(int column) const {
    // The shown column and the definition index coincide, because the map has one entry per
    // definition whenever definitions exist.
    return column >= 0 && column < m_columns.size() ? &m_columns.at(column) : nullptr;
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // Gives no rows for a child index, when there is no set, or while the set is inactive.
    return parent.isValid() || !m_set || !m_set->isActive() ? 0 : m_set->recordCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_map.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int column = dataSetColumn(index.column());
    if (column < 0 || index.row() >= rowCount()) {
        // Columns without a field and rows past the end give an empty string for the text roles,
        // not a null variant.
        if (role == Qt::DisplayRole || role == Qt::EditRole) return QString();
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return m_set->textAt(index.row(), column);
        case Qt::TextAlignmentRole: {
            const db::ValueKind kind = m_set->column(column).kind;
            // Float and Integer columns align right; all others align left.
            const bool number = kind == db::ValueKind::Float || kind == db::ValueKind::Integer;
            return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
        }
        default:
            return {};
    }
}

// A value the data set refuses is reported through errorOccurred; anything else that fails
// is shown here, since this runs inside the view's own code.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // flags already folds in every read-only rule, so a read-only cell is refused here.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int column = dataSetColumn(index.column());
    if (column < 0) return false;
    bool stored = false;
    guard([&] {
        // Unchanged text counts as stored without writing to the data set.
        if (m_set->textAt(index.row(), column) == value.toString()) {
            stored = true;
            return;
        }
        if (const QString refusal = fixedListRefusal(index.column(), value.toString()); !refusal.isEmpty()) {
            emit errorOccurred(refusal);
            return;
        }
        try {
            m_set->setTextAt(index.row(), column, value.toString());
            stored = true;
        } catch (const db::Error& e) {
            emit errorOccurred(e.message());
        }
    });
    // False whenever the value was refused or an exception stopped the write.
    return stored;
}

// Why a column with a fixed word list cannot take the text; empty when it can.
QString GridModel::fixedListRefusal(int column, const QString& text) const {
    const GridColumn* definition = this->definition(column);
    // Empty means accepted: there is no definition, the column is not a fixed list, or the text
    // exactly matches (case-sensitive) one of the pick-list words.
    if (!definition || !definition->fixedList || definition->pickList.contains(text)) return {};
    const QString title = definition->title.isEmpty() ? definition->field : definition->title;
    if (definition->pickList.isEmpty())
        return QStringLiteral("“%1”列没有可选的值，不能填入“%2”。").arg(title, text);
    QStringList words = definition->pickList;
    // Duplicates are removed only from the list shown in the message.
    words.removeDuplicates();
    return QStringLiteral("“%1”不是“%2”列可选的值，请从下拉列表中选择：%3。")
        .arg(text, title, words.join(QStringLiteral("、")));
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
    const int column = dataSetColumn(index.column());
    // A column without a data set field can be selected but never edited.
    if (column < 0) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const GridColumn* definition = this->definition(index.column());
    // Editing needs all three: the set not locked ReadOnly, the model not read-only, and the
    // definition, if any, not read-only.
    const bool editable = m_set->lockType() != db::DataSet::LockType::ReadOnly && !m_readOnly &&
                          !(definition && definition->readOnly);
    if (editable) flags |= Qt::ItemIsEditable;
    return flags;
}

}  // namespace ui
