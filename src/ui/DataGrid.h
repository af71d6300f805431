#pragma once

#include <QList>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <vector>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/GridColumn.h"

namespace ui {

class FindDialog;
class GridDelegate;
class GridFooter;
class GridHeader;
class GridModel;

// The data grid of every window: a table view over a data set that follows the set's
// cursor both ways, with column definitions, a row indicator, editable cells (a plain
// edit, or a drop-down of words), multi-row selection, a footer row of fixed texts and
// sums, title sort buttons and a find dialog.
//
// Keys: for every key pressed in the grid or in its open cell editor the grid first
// emits keyDown and runs the key-down handler; for a character (a printable key, Enter,
// Backspace, Esc) it then emits keyPressed and runs the key-press handler; on release it
// emits keyUp and runs the key-up handler. A handler that returns true consumes the key:
// nothing after it sees it (neither the editor nor the grid's own handling). Handlers
// run guarded: an exception is shown and consumes the key. The signals only report.
//
// The grid's own keys: Ctrl+F opens the find dialog, F3 finds again, Ctrl+Delete deletes
// the current row after a question, Esc cancels the current row's edit or new row.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    using KeyHandler = std::function<bool(QKeyEvent*)>;

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // ---- data ----
    void setDataSource(db::DataSource* source);  // follows the source's data set from now on
    db::DataSource* dataSource() const { return m_source; }
    void setDataSet(db::DataSet* set);  // binds the set directly (and leaves any data source)
    db::DataSet* dataSet() const { return m_set; }
    GridModel* gridModel() const { return m_model; }

    // ---- columns ----
    // Shows these fields in this order with these titles and widths; an empty list shows
    // every visible field of the set under its own name.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const;
    void setColumnReadOnly(const QString& field, bool readOnly);
    QString fieldAt(int column) const;
    int columnOf(const QString& field) const;  // -1 when not shown

    // ---- options ----
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void setRowSelect(bool rowSelect);  // the whole current row is highlighted
    bool rowSelect() const { return m_rowSelect; }
    void setMultiSelect(bool multiSelect);  // rows picked with Ctrl and Shift clicks
    bool multiSelect() const { return m_multiSelect; }

    // ---- selected rows ----
    // Bookmarks of the selected rows, in the order the grid shows them. The current row is
    // posted first if it is being edited.
    QList<db::DataSet::Bookmark> selectedBookmarks() const;
    QList<int> selectedRowNumbers() const;  // 0-based rows of the view, ascending
    int selectedCount() const;
    bool isRowSelected(int row) const;

    // ---- footer ----
    void setFooterVisible(bool visible);
    bool isFooterVisible() const { return m_footerVisible; }
    void setFooterColor(const QColor& color);
    void setFooterText(const QString& field, const QString& text);
    void setFooterSum(const QString& field);  // the sum of that column over the rows shown
    QString footerText(const QString& field) const;
    GridFooter* footer() const { return m_footer; }

    // ---- title sort buttons ----
    // With title sort on, a click on a title sorts the data set by that column, ascending,
    // and descending on the next click; the title shows the order. A window that sorts by
    // itself sets a title handler, which runs instead of the grid's own sort.
    using TitleHandler = std::function<void(const QString& field)>;
    void setTitleSort(bool on);
    void setTitleHandler(TitleHandler handler) { m_titleHandler = std::move(handler); }
    bool titleSort() const { return m_titleSort; }
    SortMarker sortMarker(const QString& field) const;
    // What a click on the title of that column does with title sort on: sorts the data set by
    // the column, ascending, or descending when it is sorted ascending by it already.
    // The markers of the other titles go.
    void sortByTitle(const QString& field);
    // Makes the markers show the data set's sort (done by itself whenever the set re-sorts).
    void refreshSortMarker();

    // ---- find ----
    void showFindDialog();
    FindDialog* findDialog() const;
    // Moves to the next (or previous) cell after the current one whose text contains the
    // text (or is it, with wholeCell), without regard to letter case; in one column, or in
    // every column when field is empty. False when there is none.
    bool find(const QString& text, const QString& field = {}, bool forward = true, bool wholeCell = false);

    // ---- current cell and its editor ----
    QString currentField() const;
    void setCurrentField(const QString& field);
    bool isEditing() const;
    void startEditing();  // opens the editor on the current cell
    void commitEditor();  // writes the editor's text into the cell and closes it
    void cancelEditor();  // closes the editor without writing
    QString editorText() const;
    void setEditorText(const QString& text);
    QWidget* cellEditor() const;

    // ---- keys ----
    void setKeyDownHandler(KeyHandler handler) { m_keyDownHandler = std::move(handler); }
    void setKeyPressHandler(KeyHandler handler) { m_keyPressHandler = std::move(handler); }
    void setKeyUpHandler(KeyHandler handler) { m_keyUpHandler = std::move(handler); }

    // The row indicator of a row: "▶" on the current row, "✎" while it is edited, "*"
    // while it is a new row, "" on the others.
    QString rowIndicator(int row) const;

    // Used by the cell editors: a key typed into the open editor; true when consumed.
    bool editorKey(QKeyEvent* event);

signals:
    void keyDown(QKeyEvent* event);                         // OnKeyDown
    void keyPressed(QKeyEvent* event);                      // OnKeyPress
    void keyUp(QKeyEvent* event);                           // OnKeyUp
    void cellClicked(int row, const QString& field);        // OnCellClick
    void cellDoubleClicked(int row, const QString& field);  // OnDblClick
    void columnEntered(const QString& field);               // OnColEnter
    void columnExited(const QString& field);                // OnColExit
    void titleClicked(const QString& field);                // OnTitleBtnClick

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void bindDataSet(db::DataSet* set);
    void followDataSet();
    void scheduleScroll();
    void applyColumnWidths();
    void afterReset();
    void updateIndicator();
    void noteColumn(const QModelIndex& current);
    void placeFooter();
    void updateSelectionMode();
    void onTitleClicked(int section);
    QItemSelectionModel::SelectionFlags currentFlags() const;
    void moveTo(int row, int column);
    bool dispatchKeyPress(QKeyEvent* event);
    bool dispatchKeyRelease(QKeyEvent* event);
    void defaultKeyPress(QKeyEvent* event);
    void deleteCurrentRow();
    db::DataSet::Bookmark bookmarkOfRow(int row) const;

    GridModel* m_model;
    GridDelegate* m_delegate;
    GridHeader* m_titles;
    GridHeader* m_indicator;
    GridFooter* m_footer;
    QPointer<FindDialog> m_findDialog;
    QPointer<db::DataSource> m_source;
    QPointer<db::DataSet> m_set;
    std::vector<QMetaObject::Connection> m_sourceLinks;
    std::vector<QMetaObject::Connection> m_setLinks;

    bool m_footerVisible = false;
    bool m_titleSort = false;
    bool m_rowSelect = false;
    bool m_multiSelect = false;
    bool m_followingSet = false;
    bool m_scrollPending = false;
    QString m_currentField;
    int m_lastColumn = 0;

    KeyHandler m_keyDownHandler;
    KeyHandler m_keyPressHandler;
    KeyHandler m_keyUpHandler;
    TitleHandler m_titleHandler;
    // The key event the handlers have had already. A key typed into the editor reaches
    // the handlers first and then, when the editor leaves it, the grid; a key typed into
    // the grid that opens the editor is handed on to the editor. Either way the handlers
    // see it once. Cleared when the grid is done with the event and by the next event.
    const QKeyEvent* m_seenPress = nullptr;
    const QKeyEvent* m_seenRelease = nullptr;
};

}  // namespace ui
