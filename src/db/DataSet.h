#pragma once

#include <QHash>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "db/Column.h"
#include "db/Field.h"
#include "db/Row.h"
#include "db/RowSorter.h"
#include "db/TableWriter.h"

namespace db {

class Connection;
class FilterExpression;
struct SelectInfo;

// The query set every window works with: the rows of one SELECT read whole into memory,
// a cursor over them, edit and insert states, client-side filter and sort, and the write
// back of changes to the SELECT's one base table (each post at once, or held and written
// in one batch).
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class LockType { ReadOnly, Immediate, BatchOptimistic };
    using Bookmark = quint64;

    explicit DataSet(QObject* parent = nullptr);
    explicit DataSet(Connection& connection, QObject* parent = nullptr);
    ~DataSet() override;

    // ---- query ----
    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }
    void setLockType(LockType lockType);
    LockType lockType() const { return m_lockType; }
    Connection& connection() const { return *m_connection; }

    void open();   // throws db::Error; a set that was open is closed first
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // ---- columns ----
    int fieldCount() const;
    const Column& column(int index) const;
    int fieldIndex(const QString& name) const;  // case-insensitive; -1 when missing
    Field field(int index);
    Field fieldByName(const QString& name);      // throws db::Error when missing
    QStringList fieldNames() const;

    // ---- cursor (over the rows that pass the filter, in sort order) ----
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const;
    int recNo() const { return m_cursor + 1; }  // 1-based; 0 when empty
    void setRecNo(int recNo);
    // Moves to the first row whose column holds the text (compared as shown); false when none.
    bool locate(const QString& fieldName, const QString& text);

    Bookmark bookmark() const;  // 0 when there is no current row
    Bookmark bookmarkAt(int row) const;  // of any visible row (0-based), without moving
    bool bookmarkValid(Bookmark bookmark) const;
    void gotoBookmark(Bookmark bookmark);  // throws db::Error when the row is gone

    // ---- editing ----
    void edit();    // on an empty set this begins a new row
    void append();  // posts the current row, then adds one at the end in insert state
    void insert();  // posts the current row, then adds one before the current row
    // Runs the before-post hook, then keeps (or writes) the row. A new row that nothing was
    // set in since it was added is dropped instead, as if cancelled: an appended row never
    // typed into is not stored.
    void post();
    void cancel();  // drops the edit of the current row, or the row being inserted
    void remove();  // deletes the current row

    // The data source's update-data event: runs before every post and may still change
    // the row; an exception stops the post and keeps the row in its edit state.
    void setBeforePost(std::function<void()> hook) { m_beforePost = std::move(hook); }
    // Runs on every new row, right after it is added: the values it sets are the row's
    // defaults, which do not count as typed (a row holding only them is dropped at its post).
    void setOnNewRecord(std::function<void()> hook) { m_onNewRecord = std::move(hook); }

    // ---- batch ----
    void updateBatch();  // writes every held change in one transaction
    // Runs inside updateBatch's transaction once every held change is written, before the
    // commit, with the table written and the rows written (in the order written; their
    // values and, for changed and removed rows, the values read): an audit trail records
    // them there, so that both are stored or neither. An exception from it rolls the batch
    // back and keeps every change.
    using BatchHook = std::function<void(const QString& table, const std::vector<const Row*>& written)>;
    void setBeforeBatchCommit(BatchHook hook) { m_beforeBatchCommit = std::move(hook); }
    void cancelBatch();  // drops every held change
    bool hasPendingChanges() const;

    // ---- client-side filter and sort ----
    void setFilter(const QString& filter);  // throws db::Error when invalid (the set stays unfiltered)
    const QString& filter() const { return m_filterText; }
    void setFiltered(bool filtered);
    bool filtered() const { return m_filtered; }
    void setSort(const QString& sort);  // "列", "列 DESC", several separated by commas; "" for none
    const QString& sort() const { return m_sortText; }

    // ---- direct access by visible row, for views ----
    QVariant valueAt(int row, int column) const;
    QString textAt(int row, int column) const;
    void setTextAt(int row, int column, const QString& text);  // moves the cursor there first

signals:
    void reset();                       // rows, columns or their order changed
    void rowChanged(int row);           // the values of one visible row changed
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentRowChanged(int row);    // -1 when there is no current row
    // The rows are about to be sorted, filtered, read again or closed: a view that holds an
    // open cell editor puts its text into the row now, before the row is posted or moved.
    void viewAboutToChange();
    void stateChanged(db::DataSet::State state);

private:
    friend class Field;

    Row* currentRow() const;
    void requireActive() const;
    void requireEditable() const;
    void moveTo(int index);
    int viewIndexOf(Bookmark bookmark) const;
    void postIfEditing();
    bool isUntouchedNewRow() const;
    void setState(State state);
    void addRow(int position);
    void dropCurrentRow();
    void setCellValue(int column, const QVariant& value);
    TableWriter::Target writeTarget() const;
    QString keyColumnOf(const QString& table) const;
    void indexColumns();
    void compileFilter();
    void applyFilter();
    void rebuildView(const Row* keep);

    Connection* m_connection;
    QString m_sql;
    LockType m_lockType = LockType::ReadOnly;
    State m_state = State::Inactive;
    std::vector<Column> m_columns;
    QString m_table;   // the base table written to; empty when the SELECT is not one table
    int m_keyColumn = -1;

    std::vector<std::unique_ptr<Row>> m_rows;  // every row read or added, deleted ones included
    std::vector<Row*> m_view;                  // the rows that pass the filter, in sort order
    int m_cursor = -1;
    bool m_eof = true;
    bool m_bof = true;
    QHash<QString, int> m_fieldIndex;  // lower-case name -> column
    QVariantList m_editBuffer;  // the current row's values before edit, or a new row's as added
    quint64 m_nextRowId = 1;
    quint64 m_changeSeq = 0;

    QString m_filterText;
    bool m_filtered = false;
    std::unique_ptr<FilterExpression> m_filter;
    QString m_sortText;
    RowSorter::Keys m_sortKeys;
    std::function<void()> m_beforePost;
    BatchHook m_beforeBatchCommit;
    std::function<void()> m_onNewRecord;
};

}  // namespace db
