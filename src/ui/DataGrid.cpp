/*
 * A table view that shows a db::DataSet through a GridModel and keeps the grid's 0-based cursor
 * row and the set's 1-based recNo in step both ways: moving the cell cursor calls setRecNo, and
 * the set's currentRowChanged makes followDataSet move the cursor, with m_followingSet stopping
 * the echo. The grid is bound either to a DataSource, following each set it switches to, or to one
 * set directly; connections are kept in two lists so rebinding drops the old ones. Keys go to
 * signals and user handlers first, then to the grid's own shortcuts and QTableView. A footer
 * strip, title-click sorting and a cell search complete it.
 */
#include "ui/DataGrid.h"

#include <QKeyEvent>
#include <QTimer>

#include "db/DataSource.h"
#include "ui/FindDialog.h"
#include "ui/GridDelegate.h"
#include "ui/GridFooter.h"
#include "ui/GridHeader.h"
#include "ui/GridModel.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

namespace ui {

namespace {

// The width each title section starts at when no column definition sets one.
const int kDefaultColumnWidth = 90;

}  // namespace

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent),
      m_model(new GridModel(this)),
      m_delegate(new GridDelegate(this)),
      m_titles(new GridHeader(Qt::Horizontal, this)),
      m_indicator(new GridHeader(Qt::Vertical, this)),
      m_footer(new GridFooter(this)) {
    // Model, delegate, both headers and footer are children of the grid and are deleted with it;
    // the footer starts hidden until setFooterVisible.
    setHorizontalHeader(m_titles);
    setVerticalHeader(m_indicator);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    m_titles->setDefaultSectionSize(kDefaultColumnWidth);
    // Row height follows the font: its line height plus 6 pixels.
    m_indicator->setDefaultSectionSize(fontMetrics().height() + 6);
    m_footer->hide();
    updateSelectionMode();

    // A click on a title is a sort button. (The table view's own column selection on a
    // title press does nothing in the selection modes the grid uses: single cells, or rows.)
    connect(m_titles, &QHeaderView::sectionClicked, this, &DataGrid::onTitleClicked);
    // Footer cells sit under the title sections, so the footer repaints when a section is resized
    // or moved.
    connect(m_titles, &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    connect(m_titles, &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));

    connect(m_model, &GridModel::errorOccurred, this, [](const QString& message) { showError(message); });
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::afterReset);
    connect(m_model, &QAbstractItemModel::dataChanged, m_footer, &GridFooter::recompute);
    connect(m_model, &QAbstractItemModel::rowsInserted, m_footer, &GridFooter::recompute);
    connect(m_model, &QAbstractItemModel::rowsRemoved, m_footer, &GridFooter::recompute);
    // Inserted rows can make the set's current record reachable, so the cursor and the row marker
    // follow it.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        followDataSet();
        updateIndicator();
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DataGrid::updateIndicator);

    // Click signals carry the field name, not the column index, so handlers keep working if
    // columns are reordered.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        guard([&] { emit cellClicked(index.row(), fieldAt(index.column())); });
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        guard([&] { emit cellDoubleClicked(index.row(), fieldAt(index.column())); });
    });
}

DataGrid::~DataGrid() {
    for (const auto& link : m_setLinks) disconnect(link);
    for (const auto& link : m_sourceLinks) disconnect(link);
}

// ---- data ----

void DataGrid::setDataSource(db::DataSource* source) {
    // The old source's links go first, so it can no longer rebind this grid; the set the source
    // holds now is bound at once.
    for (const auto& link : m_sourceLinks) disconnect(link);
    m_sourceLinks.clear();
    m_source = source;
    if (source) {
        m_sourceLinks.push_back(connect(source, &db::DataSource::dataSetChanged, this,
                                        [this](db::DataSet* set) { bindDataSet(set); }));
        m_sourceLinks.push_back(connect(source, &QObject::destroyed, this, [this] { bindDataSet(nullptr); }));
    }
    bindDataSet(source ? source->dataSet() : nullptr);
}

void DataGrid::setDataSet(db::DataSet* set) {
    // Binding a set directly detaches the grid from any source, so that source's dataSetChanged
    // cannot replace this set.
    for (const auto& link : m_sourceLinks) disconnect(link);
    m_sourceLinks.clear();
    m_source = nullptr;
    bindDataSet(set);
}

void DataGrid::bindDataSet(db::DataSet* set) {
    // Only set-level links are replaced here: record moves move the cursor, state changes redraw
    // the row marker, and destruction unbinds the grid.
    for (const auto& link : m_setLinks) disconnect(link);
    m_setLinks.clear();
    m_set = set;
    if (set) {
        m_setLinks.push_back(connect(set, &db::DataSet::currentRowChanged, this, [this] {
            followDataSet();
            updateIndicator();
        }));
        m_setLinks.push_back(connect(set, &db::DataSet::stateChanged, this, &DataGrid::updateIndicator));
        // A sort, a filter or a reload would drop the open editor: its text goes in first.
        m_setLinks.push_back(connect(set, &db::DataSet::viewAboutToChange, this, &DataGrid::commitEditor));
        m_setLinks.push_back(connect(set, &QObject::destroyed, this, [this] { bindDataSet(nullptr); }));
    }
    m_model->setDataSet(set);
}

// ---- columns ----

void DataGrid::setColumns(const QList<GridColumn>& columns) {
    m_model->setColumns(columns);
}

const QList<GridColumn>& DataGrid::columns() const {
    return m_model->columns();
}

void DataGrid::setColumnReadOnly(const QString& field, bool readOnly) {
    // Works on a copy: every column whose field matches, case-insensitively, is changed, and the
    // full list is set back. The current field is restored by name after the columns are replaced.
    QList<GridColumn> columns = m_model->columns();
    if (columns.isEmpty()) {
        // Without definitions every field is shown under its name: make that explicit first.
        for (int i = 0; i < m_model->columnCount(); ++i)
            columns.append(GridColumn{m_model->fieldAt(i), m_model->fieldAt(i), columnWidth(i), false, {}});
    }
    for (GridColumn& column : columns)
        if (column.field.compare(field, Qt::CaseInsensitive) == 0) column.readOnly = readOnly;
    const QString keep = currentField();
    setColumns(columns);
    if (!keep.isEmpty()) setCurrentField(keep);
}

QString DataGrid::fieldAt(int column) const {
    return m_model->fieldAt(column);
}

int DataGrid::columnOf(const QString& field) const {
    return m_model->columnOf(field);
}

void DataGrid::applyColumnWidths() {
    // Widths apply by position and only to defined columns; with none, the sections keep their
    // current widths.
    const QList<GridColumn>& columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i) setColumnWidth(i, columns.at(i).width);
}

void DataGrid::afterReset() {
    // Widths and sort markers are set before the cursor is put back on the set's record, and the
    // find dialog's column list follows the new columns.
    applyColumnWidths();
    refreshSortMarker();
    m_footer->recompute();
    if (m_findDialog) m_findDialog->refreshColumns();
    followDataSet();
    updateIndicator();
}

// ---- options ----

void DataGrid::setReadOnly(bool readOnly) {
    m_model->setReadOnly(readOnly);
}

bool DataGrid::isReadOnly() const {
    return m_model->isReadOnly();
}

void DataGrid::setRowSelect(bool rowSelect) {
    m_rowSelect = rowSelect;
    updateSelectionMode();
}

void DataGrid::setMultiSelect(bool multiSelect) {
    m_multiSelect = multiSelect;
    updateSelectionMode();
}

void DataGrid::updateSelectionMode() {
    // Multi-select forces whole rows in extended mode; row-select alone gives one row; neither
    // gives one cell.
    setSelectionMode(m_multiSelect ? QAbstractItemView::ExtendedSelection
                                   : QAbstractItemView::SingleSelection);
    setSelectionBehavior(m_multiSelect || m_rowSelect ? QAbstractItemView::SelectRows
                                                      : QAbstractItemView::SelectItems);
}

// Flags for every cursor move the grid makes itself.
QItemSelectionModel::SelectionFlags DataGrid::currentFlags() const {
    // With several rows picked, moving the cursor leaves the picked rows alone.
    if (m_multiSelect) return QItemSelectionModel::NoUpdate;
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (m_rowSelect) flags |= QItemSelectionModel::Rows;
    return flags;
}

// ---- selected rows ----

QList<int> DataGrid::selectedRowNumbers() const {
    // selectedIndexes has one entry per cell, so a row with several selected cells repeats; e.g.
    // cells (3,0), (3,1), (1,0) give [1, 3].
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (!rows.contains(index.row())) rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int DataGrid::selectedCount() const {
    return int(selectedRowNumbers().size());
}

bool DataGrid::isRowSelected(int row) const {
    return selectionModel()->rowIntersectsSelection(row, {});
}

QList<db::DataSet::Bookmark> DataGrid::selectedBookmarks() const {
    QList<db::DataSet::Bookmark> bookmarks;
    const QList<int> rows = selectedRowNumbers();
    if (!m_set || !m_set->isActive() || rows.isEmpty()) return bookmarks;
    // An edited or inserted row is posted before the bookmarks are taken.
    if (m_set->state() == db::DataSet::State::Edit || m_set->state() == db::DataSet::State::Insert)
        m_set->post();
    for (int row : rows) bookmarks.append(bookmarkOfRow(row));
    return bookmarks;
}

db::DataSet::Bookmark DataGrid::bookmarkOfRow(int row) const {
    // Returns 0 without a set or for a row outside the set's records.
    return m_set && row >= 0 && row < m_set->recordCount() ? m_set->bookmarkAt(row) : 0;
}

// ---- cursor ----

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Grid row r is record r + 1. Changes made by followDataSet are skipped, so the set is not
    // moved back to where it already is.
    if (!m_followingSet && current.isValid() && m_set && m_set->isActive() &&
        current.row() != m_set->recNo() - 1) {
        const int row = current.row();
        if (!guardOk([&] { m_set->setRecNo(row + 1); })) {
            // The row being left could not be posted: the cursor stays, and so does the grid.
            QMetaObject::invokeMethod(this, &DataGrid::followDataSet, Qt::QueuedConnection);
        }
    }
    noteColumn(current);
    updateIndicator();
    viewport()->update();  // the current row's tint and the current cell's frame move
}

// columnExited and columnEntered fire only when the field changes and an earlier field exists; the
// first column entered is just recorded.
void DataGrid::noteColumn(const QModelIndex& current) {
    if (!current.isValid()) return;
    m_lastColumn = current.column();
    const QString field = fieldAt(current.column());
    if (field.isEmpty() || field == m_currentField) return;
    const QString previous = m_currentField;
    m_currentField = field;
    if (previous.isEmpty()) return;
    guard([&] { emit columnExited(previous); });
    guard([&] { emit columnEntered(field); });
}

void DataGrid::followDataSet() {
    // Nothing moves while the set is inactive, the grid has no columns, or recNo is outside the
    // rows (recNo 0 gives row -1).
    if (!m_set || !m_set->isActive() || m_model->columnCount() == 0) return;
    const int row = m_set->recNo() - 1;
    if (row < 0 || row >= m_model->rowCount()) return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() == row) return;
    // Keeps the cursor's column; without a cursor the last column is used, clamped: m_lastColumn 5
    // with 3 columns gives column 2.
    const int column =
        current.isValid() ? current.column() : std::min(m_lastColumn, m_model->columnCount() - 1);
    m_followingSet = true;
    selectionModel()->setCurrentIndex(m_model->index(row, column), currentFlags());
    m_followingSet = false;
    scheduleScroll();
}

void DataGrid::scheduleScroll() {
    // A window that walks the whole set moves the cursor many times; scroll once, after.
    if (m_scrollPending) return;
    m_scrollPending = true;
    // A zero-delay single shot runs once control is back in the event loop; the flag folds all
    // moves before then into one scroll.
    QTimer::singleShot(0, this, [this] {
        m_scrollPending = false;
        if (currentIndex().isValid()) scrollTo(currentIndex());
    });
}

void DataGrid::moveTo(int row, int column) {
    // The record moves first, so the currentChanged that follows finds row and recNo equal and
    // does not call setRecNo again.
    if (m_set && m_set->isActive() && row != m_set->recNo() - 1) m_set->setRecNo(row + 1);
    const QModelIndex target = m_model->index(row, column);
    if (target.isValid() && target != currentIndex())
        selectionModel()->setCurrentIndex(target, currentFlags());
    scrollTo(target);
}

QString DataGrid::rowIndicator(int row) const {
    // Only the set's current row gets a glyph: a pencil while editing, an asterisk while
    // inserting, an arrow otherwise.
    if (!m_set || !m_set->isActive() || row < 0 || row != m_set->recNo() - 1) return {};
    switch (m_set->state()) {
        case db::DataSet::State::Edit:
            return QStringLiteral("✎");
        case db::DataSet::State::Insert:
            return QStringLiteral("*");
        default:
            return QStringLiteral("▶");
    }
}

void DataGrid::updateIndicator() {
    const int row = m_set && m_set->isActive() ? m_set->recNo() - 1 : -1;
    m_indicator->setIndicator(row, rowIndicator(row));
}

// ---- current cell and editor ----

QString DataGrid::currentField() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? fieldAt(current.column()) : QString();
}

void DataGrid::setCurrentField(const QString& field) {
    // An unknown field is ignored; the row comes from the cursor, else from the set's current
    // record.
    const int column = columnOf(field);
    if (column < 0) return;
    int row = currentIndex().isValid() ? currentIndex().row() : -1;
    if (row < 0 && m_set && m_set->isActive()) row = m_set->recNo() - 1;
    if (row < 0) {
        // No row to stand on: remember the column for when there is one.
        m_lastColumn = column;
        m_currentField = fieldAt(column);
        return;
    }
    selectionModel()->setCurrentIndex(m_model->index(row, column), currentFlags());
}

bool DataGrid::isEditing() const {
    return m_delegate->editor() != nullptr;
}

QWidget* DataGrid::cellEditor() const {
    return m_delegate->editor();
}

void DataGrid::startEditing() {
    if (!currentIndex().isValid()) followDataSet();
    if (currentIndex().isValid()) edit(currentIndex());
}

void DataGrid::commitEditor() {
    // Writes the editor's text into the model, then closes the editor without moving to another
    // cell.
    QWidget* editor = m_delegate->editor();
    if (!editor) return;
    emit m_delegate->commitData(editor);
    emit m_delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataGrid::cancelEditor() {
    QWidget* editor = m_delegate->editor();
    // RevertModelCache closes the editor without writing its text.
    if (editor) emit m_delegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

QString DataGrid::editorText() const {
    return GridDelegate::textOf(m_delegate->editor());
}

void DataGrid::setEditorText(const QString& text) {
    if (QWidget* editor = m_delegate->editor()) GridDelegate::setTextOf(editor, text);
}

// ---- keys ----

namespace {

// Decides which keys reach the keyPressed stage: Return, Enter, Backspace and Escape do, Delete
// does not, others only when they produce text whose first character is not DEL (0x7f). Arrow keys
// give no text and so stop after keyDown.
bool isCharacter(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Backspace:
        case Qt::Key_Escape:
            return true;
        case Qt::Key_Delete:
            return false;
        default:
            return !event->text().isEmpty() && event->text().at(0) != QChar(0x7f);
    }
}

bool runHandler(const DataGrid::KeyHandler& handler, QKeyEvent* event) {
    // With no handler the key is not consumed.
    if (!handler) return false;
    bool consumed = true;  // a handler that fails stops the key as well
    guard([&] { consumed = handler(event); });
    return consumed;
}

}  // namespace

// Order: keyDown signal, key-down handler (consuming ends it), then, for character keys only,
// keyPressed and the key-press handler.
bool DataGrid::dispatchKeyPress(QKeyEvent* event) {
    guard([&] { emit keyDown(event); });
    if (runHandler(m_keyDownHandler, event)) return true;
    if (!isCharacter(event)) return false;
    guard([&] { emit keyPressed(event); });
    return runHandler(m_keyPressHandler, event);
}

bool DataGrid::dispatchKeyRelease(QKeyEvent* event) {
    guard([&] { emit keyUp(event); });
    return runHandler(m_keyUpHandler, event);
}

// Called for keys at the open editor. The event is remembered, so when the editor passes the same
// event on to the grid, keyPressEvent sees it and the handlers do not run twice.
bool DataGrid::editorKey(QKeyEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The key that opened the editor is handed on to it: the handlers had it already.
        if (event == m_seenPress) return false;
        m_seenPress = event;
        m_seenRelease = nullptr;
        return dispatchKeyPress(event);
    }
    if (event == m_seenRelease) return false;
    m_seenRelease = event;
    m_seenPress = nullptr;
    return dispatchKeyRelease(event);
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    // A key the editor left for its parents arrives here after the handlers had it.
    const bool seen = event == m_seenPress;
    m_seenPress = event;
    m_seenRelease = nullptr;
    // A key the handlers consume is accepted; any other goes to the grid's shortcuts and the table
    // view.
    if (!seen && dispatchKeyPress(event))
        event->accept();
    else
        defaultKeyPress(event);
    m_seenPress = nullptr;
}

void DataGrid::keyReleaseEvent(QKeyEvent* event) {
    const bool seen = event == m_seenRelease;
    m_seenRelease = event;
    m_seenPress = nullptr;
    if (!seen && dispatchKeyRelease(event))
        event->accept();
    else
        QTableView::keyReleaseEvent(event);
    m_seenRelease = nullptr;
}

void DataGrid::defaultKeyPress(QKeyEvent* event) {
    // The keypad flag is ignored, so Ctrl with the keypad's Delete counts as Ctrl+Delete.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Ctrl+F opens search, F3 repeats it when there is text, Ctrl+Delete deletes the row, Escape
    // with no editor open cancels the set's edit or insert; other keys go to the table view.
    if (event->key() == Qt::Key_F && modifiers == Qt::ControlModifier) {
        guard([this] { showFindDialog(); });
    } else if (event->key() == Qt::Key_F3 && m_findDialog && !m_findDialog->text().isEmpty()) {
        guard([&] { m_findDialog->findNext(); });
    } else if (event->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier) {
        guard([this] { deleteCurrentRow(); });
    } else if (event->key() == Qt::Key_Escape && !isEditing() && m_set &&
               (m_set->state() == db::DataSet::State::Edit || m_set->state() == db::DataSet::State::Insert)) {
        guard([this] { m_set->cancel(); });
    } else {
        guard([&] { QTableView::keyPressEvent(event); });
        return;
    }
    event->accept();
}

void DataGrid::deleteCurrentRow() {
    // Nothing is deleted from an inactive, empty or read-only set or a read-only grid, and only a
    // Yes answer goes on.
    if (!m_set || !m_set->isActive() || m_set->isEmpty() || isReadOnly() ||
        m_set->lockType() == db::DataSet::LockType::ReadOnly)
        return;
    if (ask(QStringLiteral("删除当前记录吗？"), QStringLiteral("确认")) != QMessageBox::Yes) return;
    m_set->remove();
}

// ---- footer ----

void DataGrid::setFooterVisible(bool visible) {
    m_footerVisible = visible;
    m_footer->setVisible(visible);
    m_footer->recompute();
    // Relayout reserves or frees the footer's strip at once.
    updateGeometries();
}

void DataGrid::setFooterColor(const QColor& color) {
    m_footer->setColor(color);
}

void DataGrid::setFooterText(const QString& field, const QString& text) {
    m_footer->setText(field, text);
}

void DataGrid::setFooterSum(const QString& field) {
    m_footer->setSum(field);
}

QString DataGrid::footerText(const QString& field) const {
    return m_footer->text(field);
}

// The footer takes a strip under the rows, as the titles take one above them: a bottom
// viewport margin. The table view sets its margins (titles and row indicator) on every
// layout, with no bottom margin, and so resizes the viewport, which lays the view out
// again within this call: the margin is put back there, before the view works out its
// scroll ranges from the viewport's size.
void DataGrid::updateGeometries() {
    QTableView::updateGeometries();
    const QMargins margins = viewportMargins();
    // The margin is the footer's row height when visible, 0 otherwise, and is only set when it
    // differs, because each change lays the view out again.
    const int bottom = m_footerVisible ? m_footer->rowHeight() : 0;
    if (margins.bottom() != bottom)
        setViewportMargins(margins.left(), margins.top(), margins.right(), bottom);
    placeFooter();
}

void DataGrid::placeFooter() {
    if (!m_footerVisible) return;
    // The footer runs from the frame's left edge, under the row indicator, to the viewport's right
    // edge, directly below the rows.
    const QRect area = contentsRect();
    const QRect rows = viewport()->geometry();
    m_footer->setGeometry(area.left(), rows.bottom() + 1, rows.right() - area.left() + 1,
                          m_footer->rowHeight());
    m_footer->raise();
    m_footer->update();
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeFooter();
}

void DataGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Only horizontal scrolling shifts the columns the footer lines up with.
    if (dx != 0) m_footer->update();
}

// ---- title sort ----

void DataGrid::setTitleSort(bool on) {
    m_titleSort = on;
    refreshSortMarker();
}

SortMarker DataGrid::sortMarker(const QString& field) const {
    const int column = columnOf(field);
    return column < 0 ? SortMarker::None : m_titles->sortMarker(column);
}

void DataGrid::refreshSortMarker() {
    m_titles->clearSortMarkers();
    if (!m_set) return;
    // The sort text is comma-separated keys of a field and an optional direction: "Name DESC, Age"
    // marks Name descending and Age ascending; fields with no column get no marker.
    for (const QString& key : m_set->sort().split(u',', Qt::SkipEmptyParts)) {
        const QStringList words = key.simplified().split(u' ');
        const int column = columnOf(words.value(0));
        if (column < 0) continue;
        const bool descending = words.value(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        m_titles->setSortMarker(column, descending ? SortMarker::Descending : SortMarker::Ascending);
    }
}

void DataGrid::sortByTitle(const QString& field) {
    // The set is sorted by its own name for the column. An ascending marker turns to descending;
    // no marker or a descending one turns to ascending.
    const int section = columnOf(field);
    const int setColumn = m_model->dataSetColumn(section);
    if (!m_set || !m_set->isActive() || setColumn < 0) return;
    const QString name = m_set->column(setColumn).name;
    const bool ascending = m_titles->sortMarker(section) == SortMarker::Ascending;
    guard([&] { m_set->setSort(ascending ? name + QStringLiteral(" DESC") : name); });
    refreshSortMarker();
}

// The open editor's text goes into its cell before anything the click starts.
void DataGrid::onTitleClicked(int section) {
    guard([this] { commitEditor(); });
    const QString field = fieldAt(section);
    // A title handler, when set, replaces the built-in sort; titleClicked is emitted whether or
    // not title sorting is on.
    if (m_titleSort) guard([&] { m_titleHandler ? m_titleHandler(field) : sortByTitle(field); });
    guard([&] { emit titleClicked(field); });
}

// ---- find ----

void DataGrid::showFindDialog() {
    // Created once as a child of the grid and reused; its columns are refreshed on each showing.
    if (!m_findDialog) m_findDialog = new FindDialog(this);
    m_findDialog->refreshColumns();
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

FindDialog* DataGrid::findDialog() const {
    return m_findDialog;
}

bool DataGrid::find(const QString& text, const QString& field, bool forward, bool wholeCell) {
    if (text.isEmpty() || m_model->rowCount() == 0 || m_model->columnCount() == 0) return false;
    QList<int> columns;
    if (field.isEmpty()) {
        // Without a field, visible columns are searched in their on-screen order.
        for (int visual = 0; visual < m_titles->count(); ++visual) {
            const int logical = m_titles->logicalIndex(visual);
            if (!isColumnHidden(logical)) columns.append(logical);
        }
    } else if (const int column = columnOf(field); column >= 0) {
        columns.append(column);
    }
    if (columns.isEmpty()) return false;

    const QModelIndex current = currentIndex();
    const int rowCount = m_model->rowCount();
    const int width = int(columns.size());
    // Without a cursor the search starts at the set's record, clamped to row 0.
    const int startRow = current.isValid() ? current.row() : (m_set ? std::max(0, m_set->recNo() - 1) : 0);
    // A cursor column outside the searched columns gives indexOf -1, so the search starts at the
    // first one.
    const int startColumn = current.isValid() ? std::max(0, int(columns.indexOf(current.column()))) : 0;
    const int step = forward ? 1 : -1;
    // Cells are numbered row times width plus column position, and the search begins one step from
    // the current cell, without wrapping. Width 3, cursor at row 2, position 1: cell 7, so forward
    // tries 8 (row 2, position 2), then 9 (row 3, position 0).
    for (int cell = startRow * width + startColumn + step; cell >= 0 && cell < rowCount * width;
         cell += step) {
        const int row = cell / width;
        const int column = columns.at(cell % width);
        const QString value = m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
        // The displayed text is compared case-insensitively, the whole cell or a substring.
        const bool match = wholeCell ? value.compare(text, Qt::CaseInsensitive) == 0
                                     : value.contains(text, Qt::CaseInsensitive);
        if (match) {
            moveTo(row, column);
            return true;
        }
    }
    return false;
}

}  // namespace ui
