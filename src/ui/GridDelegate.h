#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace ui {

class DataGrid;

// The cell editors of a data grid: a plain one-line edit, an editable drop-down for a
// column with a pick list, or a drop-down list with no typing for a column that takes only
// the words of its list. The grid sees every key typed into an open editor before the
// editor does, so that windows can act on Enter, Up, Down and letters while editing.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid* grid);

    // The editor open now, or nullptr.
    QWidget* editor() const { return m_editor; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // Cells of the current row on a tinted ground, the current cell inside a strong frame,
    // so that where Enter acts is seen at a glance, with or without the focus.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QString textOf(const QWidget* editor);
    static void setTextOf(QWidget* editor, const QString& text);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    DataGrid* m_grid;
    mutable QPointer<QWidget> m_editor;
};

}  // namespace ui
