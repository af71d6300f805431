/*
 * Holds the rows of one SELECT in memory and lets a window browse, edit and write them back.
 * open() reads all rows through RowReader into m_rows, which owns them. m_view holds pointers to
 * the rows that pass the filter, in sort order, and the cursor, bookmarks and every row position
 * given to callers index m_view. An edit writes into a row's values while m_editBuffer keeps the
 * old ones. post() either writes the row at once (Immediate) or marks it, and updateBatch() later
 * writes every marked row in one transaction, in the order they were changed. A move, filter, sort
 * or batch call first posts a pending edit.
 */
#include "db/DataSet.h"

#include <QHash>
#include <QSqlIndex>
#include <QSqlRecord>
#include <algorithm>

#include "db/Connection.h"
#include "db/Error.h"
#include "db/FilterExpression.h"
#include "db/RowReader.h"
#include "db/RowSorter.h"
#include "db/Schema.h"
#include "db/SelectParser.h"
#include "db/TableWriter.h"
#include "db/Transaction.h"
#include "db/Values.h"

namespace db {

// Works through the program's shared connection.
DataSet::DataSet(QObject* parent) : DataSet(Connection::shared(), parent) {}

DataSet::DataSet(Connection& connection, QObject* parent) : QObject(parent), m_connection(&connection) {}

DataSet::~DataSet() = default;

// ---------------------------------------------------------------- query

void DataSet::setSql(const QString& sql) {
    if (isActive()) close();
    m_sql = sql;
}

void DataSet::setLockType(LockType lockType) {
    if (isActive()) close();
    m_lockType = lockType;
}

void DataSet::open() {
    if (isActive()) close();
    // The statement is put into the backend's dialect first, which opens the connection. The
    // parsed shape decides whether rows can be written back: m_table stays empty for a result that
    // is not rows of one table.
    const QString sql = m_connection->dialect().translate(m_sql);
    const SelectInfo info = SelectParser::parse(sql);
    QString toRun = sql;
    bool keyAdded = false;
    m_table = info.rowsAreTableRows() ? info.table : QString();
    // An editable set must find each row again by its key. When the select list leaves the key
    // out, it is appended as an extra column, read last and marked hidden below. With * no column
    // is added.
    if (m_lockType != LockType::ReadOnly && !m_table.isEmpty() && !info.star) {
        const QString key = keyColumnOf(m_table);
        const bool named = std::any_of(info.columns.begin(), info.columns.end(), [&](const SelectColumn& c) {
            return c.baseColumn.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (!key.isEmpty() && !named) {
            toRun = SelectParser::withExtraColumn(sql, info, key);
            keyAdded = true;
        }
    }
    // Row ids continue from m_nextRowId, so rows of a reopened query never take the id of a row
    // read earlier by this set.
    RowReader::Result result = RowReader::read(*m_connection, toRun, info, m_nextRowId);
    m_nextRowId += result.rows.size();
    m_rows = std::move(result.rows);
    m_columns = std::move(result.columns);
    if (keyAdded) m_columns.back().hidden = true;
    indexColumns();
    m_state = State::Browse;
    // The filter is compiled again because its column positions depend on the columns just read.
    if (m_filtered) compileFilter();
    // Passing nullptr puts the cursor on the first row, or at -1 when the result is empty.
    rebuildView(nullptr);
    emit stateChanged(m_state);
}

// The database-filled key of a table of the system, or what the database says is the
// primary key of any other table.
QString DataSet::keyColumnOf(const QString& table) const {
    const QString key = schema::primaryKeyOf(table);
    if (!key.isEmpty()) return key;
    // When the database's primary key has several columns, only the first of them is used.
    const QSqlIndex index = m_connection->database().primaryIndex(table);
    return index.isEmpty() ? QString() : index.fieldName(0);
}

void DataSet::indexColumns() {
    // Recomputes the key column and the name lookup; only the first column whose base name matches
    // the key becomes m_keyColumn.
    const QString key = m_table.isEmpty() ? QString() : keyColumnOf(m_table);
    m_keyColumn = -1;
    m_fieldIndex.clear();
    for (int i = 0; i < int(m_columns.size()); ++i) {
        Column& c = m_columns[i];
        // Without a single base table no column maps to a stored one, so none can be a key.
        if (m_table.isEmpty()) c.baseName.clear();
        c.isKey = !key.isEmpty() && c.baseName.compare(key, Qt::CaseInsensitive) == 0;
        if (c.isKey && m_keyColumn < 0) m_keyColumn = i;
        // Names are stored lower-case; when two columns share a name, the later one wins the
        // lookup.
        m_fieldIndex.insert(c.name.toLower(), i);
    }
}

void DataSet::close() {
    if (!isActive()) return;
    // Views are told before the rows they point into are freed.
    emit viewAboutToChange();
    m_rows.clear();
    m_view.clear();
    m_columns.clear();
    m_fieldIndex.clear();
    m_filter.reset();
    m_cursor = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    emit reset();
    emit stateChanged(m_state);
}

// ---------------------------------------------------------------- columns

int DataSet::fieldCount() const {
    return int(m_columns.size());
}

const Column& DataSet::column(int index) const {
    return m_columns.at(index);
}

int DataSet::fieldIndex(const QString& name) const {
    // Lookup ignores surrounding spaces and letter case: " ID " finds the column "id".
    return m_fieldIndex.value(name.trimmed().toLower(), -1);
}

Field DataSet::field(int index) {
    if (index < 0 || index >= fieldCount()) throw Error(QStringLiteral("字段序号 %1 超出范围").arg(index));
    return Field(this, index);
}

Field DataSet::fieldByName(const QString& name) {
    const int index = fieldIndex(name);
    if (index < 0) throw Error(QStringLiteral("字段 %1 不存在").arg(name));
    return Field(this, index);
}

QStringList DataSet::fieldNames() const {
    QStringList names;
    for (const Column& c : m_columns) names << c.name;
    return names;
}

// ---------------------------------------------------------------- cursor

int DataSet::recordCount() const {
    return int(m_view.size());
}

// Returns nullptr when the cursor is -1, as it is on an empty view.
Row* DataSet::currentRow() const {
    return m_cursor >= 0 && m_cursor < int(m_view.size()) ? m_view[m_cursor] : nullptr;
}

void DataSet::requireActive() const {
    if (!isActive()) throw Error(QStringLiteral("数据集没有打开"));
}

void DataSet::requireEditable() const {
    requireActive();
    if (m_lockType == LockType::ReadOnly) throw Error(QStringLiteral("数据集是只读的，不能修改"));
}

void DataSet::moveTo(int index) {
    requireActive();
    const int from = m_cursor;
    const size_t rows = m_view.size();
    // Posting may write to the database or throw. It runs before the cursor moves, so a failed
    // post leaves the cursor where it was.
    postIfEditing();
    // An untouched new row before the target went away on the post: the target moved up.
    if (m_view.size() < rows && from < index) --index;
    // Worked through: five rows, an untouched new row at 2, and moveTo(4). The post drops the new
    // row, four rows remain, and index 3 is the row that was at 4. The target is then clamped into
    // 0..last, or -1 when nothing is left.
    const int last = int(m_view.size()) - 1;
    const int target = std::clamp(index, last < 0 ? -1 : 0, last);
    const bool moved = target != m_cursor;
    m_cursor = target;
    // EOF and BOF are both false after a move on a non-empty view; first(), last(), next() and
    // prior() raise them.
    m_eof = m_bof = m_view.empty();
    if (moved) emit currentRowChanged(m_cursor);
}

void DataSet::first() {
    moveTo(0);
    // BOF is set after the move, since moveTo clears it on a non-empty view.
    m_bof = true;
}

void DataSet::last() {
    moveTo(int(m_view.size()) - 1);
    m_eof = true;
}

void DataSet::next() {
    requireActive();
    // At the last row the cursor stays put and only EOF is raised, after posting, which ends a
    // loop of next() calls.
    if (m_cursor + 1 >= int(m_view.size())) {
        postIfEditing();
        m_eof = true;
        return;
    }
    moveTo(m_cursor + 1);
}

void DataSet::prior() {
    requireActive();
    // At the first row the cursor stays put and only BOF is raised, after posting.
    if (m_cursor <= 0) {
        postIfEditing();
        m_bof = true;
        return;
    }
    moveTo(m_cursor - 1);
}

void DataSet::setRecNo(int recNo) {
    // Record numbers count from 1.
    moveTo(recNo - 1);
}

bool DataSet::locate(const QString& fieldName, const QString& text) {
    const int column = fieldByName(fieldName).index();
    for (int row = 0; row < int(m_view.size()); ++row) {
        // Looks for an exact, case-sensitive match of the shown text, in view order; the first
        // match wins.
        if (textAt(row, column) == text) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

DataSet::Bookmark DataSet::bookmark() const {
    const Row* row = currentRow();
    // Returns 0 for no row; bookmarkValid never treats 0 as valid.
    return row ? row->id : 0;
}

DataSet::Bookmark DataSet::bookmarkAt(int row) const {
    return m_view.at(row)->id;
}

int DataSet::viewIndexOf(Bookmark bookmark) const {
    // Searches by id, because a row's view position changes with the filter and the sort.
    for (int i = 0; i < int(m_view.size()); ++i)
        if (m_view[i]->id == bookmark) return i;
    return -1;
}

bool DataSet::bookmarkValid(Bookmark bookmark) const {
    return bookmark != 0 && viewIndexOf(bookmark) >= 0;
}

void DataSet::gotoBookmark(Bookmark bookmark) {
    const int index = viewIndexOf(bookmark);
    if (index < 0) throw Error(QStringLiteral("要定位的记录已不存在"));
    moveTo(index);
}

// ---------------------------------------------------------------- editing

void DataSet::setState(State state) {
    if (m_state == state) return;
    m_state = state;
    emit stateChanged(state);
}

void DataSet::postIfEditing() {
    if (m_state == State::Edit || m_state == State::Insert) post();
}

void DataSet::edit() {
    requireEditable();
    if (m_state == State::Edit || m_state == State::Insert) return;
    // Editing an empty set starts a new row instead.
    if (m_view.empty()) {
        append();
        return;
    }
    // The copy is what cancel() restores and what post() compares against to see whether anything
    // changed.
    m_editBuffer = currentRow()->values;
    setState(State::Edit);
}

void DataSet::append() {
    addRow(int(m_view.size()));
}

void DataSet::insert() {
    addRow(std::max(m_cursor, 0));
}

void DataSet::addRow(int position) {
    requireEditable();
    postIfEditing();
    // A position past the end appends.
    position = std::min(position, int(m_view.size()));
    auto row = std::make_unique<Row>();
    row->id = m_nextRowId++;
    // Each value starts as a null QVariant, one per column.
    row->values = QVariantList(fieldCount());
    row->status = Row::Inserted;
    row->changeSeq = ++m_changeSeq;
    Row* added = row.get();
    m_view.insert(m_view.begin() + position, added);
    // The new row is owned at the end of m_rows, so a rebuild without a sort shows it last.
    m_rows.push_back(std::move(row));
    m_cursor = position;
    m_eof = m_bof = false;
    setState(State::Insert);
    emit rowInserted(position);
    // The new-record handler runs before the buffer is taken, so defaults it fills in do not make
    // the row count as touched.
    if (m_onNewRecord) m_onNewRecord();
    m_editBuffer = added->values;  // the row as added: what a post compares against
    emit currentRowChanged(m_cursor);
}

void DataSet::post() {
    if (m_state != State::Edit && m_state != State::Insert) return;
    // A new row left as it was added is dropped rather than stored.
    if (isUntouchedNewRow()) {
        cancel();
        return;
    }
    if (m_beforePost) m_beforePost();
    Row* row = currentRow();
    // An inserted row counts as changed even if none of its values were edited.
    const bool changed = m_state == State::Insert || row->values != m_editBuffer;
    // With Immediate locking the row is written now. If the write throws, the state stays Edit or
    // Insert, so the row can be saved again or cancelled.
    if (changed && m_lockType == LockType::Immediate) {
        TableWriter writer(*m_connection, writeTarget());
        writer.write(*row);
        row->markWritten();
    } else if (changed && row->status == Row::Unchanged) {
        row->status = Row::Modified;
        row->changeSeq = ++m_changeSeq;
    }
    m_editBuffer.clear();
    setState(State::Browse);
    emit rowChanged(m_cursor);
}

// A new row whose every value reads as it did when the row was added. Compared as text, so
// that an empty text put into an empty cell is no value.
bool DataSet::isUntouchedNewRow() const {
    if (m_state != State::Insert) return false;
    const Row* row = currentRow();
    for (int column = 0; column < fieldCount(); ++column) {
        const ValueKind kind = m_columns[column].kind;
        if (values::toText(row->values.at(column), kind) != values::toText(m_editBuffer.value(column), kind))
            return false;
    }
    return true;
}

void DataSet::cancel() {
    if (m_state == State::Edit) {
        currentRow()->values = m_editBuffer;
        m_editBuffer.clear();
        setState(State::Browse);
        emit rowChanged(m_cursor);
    } else if (m_state == State::Insert) {
        dropCurrentRow();
        setState(State::Browse);
    }
}

// Removes the current row from the view. A row never stored is freed at once. A stored row stays
// in m_rows marked Deleted, so updateBatch deletes it or cancelBatch brings it back. The cursor
// keeps its position, or moves to the new last row.
void DataSet::dropCurrentRow() {
    Row* row = currentRow();
    const int index = m_cursor;
    m_view.erase(m_view.begin() + index);
    if (row->status == Row::Inserted) {
        std::erase_if(m_rows, [row](const std::unique_ptr<Row>& r) { return r.get() == row; });
    } else {
        row->status = Row::Deleted;
        row->changeSeq = ++m_changeSeq;
    }
    m_cursor = std::min(index, int(m_view.size()) - 1);
    m_eof = m_bof = m_view.empty();
    emit rowRemoved(index);
    emit currentRowChanged(m_cursor);
}

void DataSet::remove() {
    requireEditable();
    // Removing an unsaved new row only drops it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit) cancel();
    Row* row = currentRow();
    if (!row) throw Error(QStringLiteral("没有可删除的记录"));
    if (m_lockType == LockType::Immediate && row->status != Row::Inserted) {
        // The delete is written from a copy, so a write that throws leaves the row unchanged and
        // still in view. Once the write succeeds the row is dropped and freed, since nothing is
        // left to write for it.
        Row doomed = *row;
        doomed.status = Row::Deleted;
        TableWriter(*m_connection, writeTarget()).write(doomed);
        dropCurrentRow();
        std::erase_if(m_rows, [row](const std::unique_ptr<Row>& r) { return r.get() == row; });
        return;
    }
    dropCurrentRow();
}

void DataSet::setCellValue(int column, const QVariant& value) {
    requireEditable();
    const Column& c = m_columns.at(column);
    // The value is converted before the set enters Edit, so a value that cannot be converted
    // throws without starting an edit.
    const QVariant converted = values::convert(value, c.kind, c.name);
    // From Browse this starts an edit; on an empty view it adds a new row that then takes the
    // value.
    if (m_state == State::Browse) edit();
    currentRow()->values[column] = converted;
    emit rowChanged(m_cursor);
}

// ---------------------------------------------------------------- batch

TableWriter::Target DataSet::writeTarget() const {
    if (m_table.isEmpty())
        throw Error(
            QStringLiteral("这个查询不是单个表的查询，修改不能写回数据库：%1").arg(m_sql.simplified()));
    if (m_keyColumn < 0) throw Error(QStringLiteral("表 %1 没有可用的主键，修改不能写回数据库").arg(m_table));
    return {m_table, &m_columns, m_keyColumn};
}

bool DataSet::hasPendingChanges() const {
    // An open edit counts as pending even when no row is marked yet.
    if (m_state == State::Edit || m_state == State::Insert) return true;
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [](const auto& r) { return r->status != Row::Unchanged; });
}

void DataSet::updateBatch() {
    requireActive();
    postIfEditing();
    std::vector<Row*> pending;
    for (const auto& row : m_rows)
        if (row->status != Row::Unchanged) pending.push_back(row.get());
    if (pending.empty()) return;
    // Rows are written in the order they were first changed: a delete marked at changeSeq 7 runs
    // before an insert marked at 8.
    std::sort(pending.begin(), pending.end(),
              [](const Row* a, const Row* b) { return a->changeSeq < b->changeSeq; });

    // Keys handed out by the database are kept aside until the commit has succeeded, so a
    // failed batch leaves every row exactly as it was before.
    std::vector<QVariant> keys(pending.size());
    const TableWriter::Target target = writeTarget();
    TableWriter writer(*m_connection, target);
    Transaction transaction(*m_connection);
    // A write that throws, or a hook that throws, leaves before the commit. Because new keys wait
    // in keys, no row in memory has changed at that point.
    for (size_t i = 0; i < pending.size(); ++i) keys[i] = writer.write(*pending[i]);
    // The hook sees the rows inside the still-open transaction, so what it writes commits or fails
    // together with them.
    if (m_beforeBatchCommit)
        m_beforeBatchCommit(target.table, std::vector<const Row*>(pending.begin(), pending.end()));
    transaction.commit();
    for (size_t i = 0; i < pending.size(); ++i) {
        Row* row = pending[i];
        // Only rows inserted in this batch take their database-given key, in the key column found
        // by open().
        if (row->status == Row::Inserted && keys[i].isValid()) row->values[m_keyColumn] = keys[i];
        row->markWritten();
    }
    // Deleted rows are freed only now, once the database has deleted them.
    std::erase_if(m_rows, [](const std::unique_ptr<Row>& r) { return r->status == Row::Deleted; });
    for (int i = 0; i < int(m_view.size()); ++i)
        if (std::find(pending.begin(), pending.end(), m_view[i]) != pending.end()) emit rowChanged(i);
}

void DataSet::cancelBatch() {
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert) cancel();
    const Row* current = currentRow();
    // New rows are freed. The others get back the values they were read with, and deleted rows
    // return to the view on the rebuild.
    std::erase_if(m_rows, [](const std::unique_ptr<Row>& r) { return r->status == Row::Inserted; });
    for (const auto& row : m_rows) {
        if (row->status == Row::Unchanged) continue;
        row->values = row->original;
        row->status = Row::Unchanged;
    }
    // If the current row was a new row it is gone, and the cursor goes to the first row.
    rebuildView(current);
}

// ---------------------------------------------------------------- filter and sort

void DataSet::setFilter(const QString& filter) {
    // The text is stored even while the set is inactive or unfiltered; open() or setFiltered(true)
    // applies it later.
    m_filterText = filter;
    if (isActive() && m_filtered) applyFilter();
}

void DataSet::setFiltered(bool filtered) {
    m_filtered = filtered;
    if (isActive()) applyFilter();
}

void DataSet::compileFilter() {
    m_filter.reset();
    // A blank or switched-off filter leaves m_filter null, so every row passes.
    if (!m_filtered || m_filterText.trimmed().isEmpty()) return;
    // Column names go through the same trimmed, case-insensitive lookup as fieldIndex.
    auto index = [this](const QString& name) { return fieldIndex(name); };
    auto kind = [this](int column) { return m_columns.at(column).kind; };
    m_filter = std::make_unique<FilterExpression>(FilterExpression::parse(m_filterText, index, kind));
}

void DataSet::applyFilter() {
    emit viewAboutToChange();
    postIfEditing();
    const Row* current = currentRow();
    try {
        compileFilter();
    } catch (const Error&) {
        rebuildView(current);  // an invalid filter leaves the set unfiltered
        throw;
    }
    rebuildView(current);
}

void DataSet::setSort(const QString& sort) {
    // Names become column positions now, matched against the columns currently open. An unknown
    // name throws before the old keys and text are replaced. open() does not resolve them again.
    m_sortKeys = RowSorter::parseKeys(sort, [this](const QString& name) {
        const int index = fieldIndex(name);
        if (index < 0) throw Error(QStringLiteral("排序字段 %1 不存在").arg(name));
        return index;
    });
    m_sortText = sort;
    if (!isActive()) return;
    emit viewAboutToChange();
    postIfEditing();
    rebuildView(currentRow());
}

void DataSet::rebuildView(const Row* keep) {
    m_view.clear();
    m_view.reserve(m_rows.size());
    // The view follows m_rows order, where rows added since open sit at the end, and the sort keys
    // then reorder it.
    for (const auto& row : m_rows) {
        if (row->status == Row::Deleted) continue;
        if (m_filter && !m_filter->matches(row->values.constData())) continue;
        m_view.push_back(row.get());
    }
    if (!m_sortKeys.empty()) RowSorter::sort(m_view, m_sortKeys, m_columns);
    const auto it = std::find(m_view.begin(), m_view.end(), keep);
    // The kept row stays current if it still passes the filter; otherwise the cursor goes to row
    // 0, or -1 when the view is empty.
    m_cursor = it != m_view.end() ? int(it - m_view.begin()) : (m_view.empty() ? -1 : 0);
    m_eof = m_bof = m_view.empty();
    emit reset();
    emit currentRowChanged(m_cursor);
}

// ---------------------------------------------------------------- views

QVariant DataSet::valueAt(int row, int column) const {
    // Here row is a view position, not a bookmark.
    return m_view.at(row)->values.at(column);
}

QString DataSet::textAt(int row, int column) const {
    return values::toText(m_view.at(row)->values.at(column), m_columns.at(column).kind);
}

void DataSet::setTextAt(int row, int column, const QString& text) {
    // Moving first posts any edit on another row, before this cell is set.
    if (row != m_cursor) moveTo(row);
    field(column).setAsString(text);
}

}  // namespace db
