/*
 * Supplies and fills the cell editors and paints the cells. createEditor picks the editor from the
 * column's definition in the grid model and records it in m_editor. eventFilter uses that record
 * to send keys typed into the open editor to DataGrid::editorKey before the editor sees them.
 * setEditorData and setModelData move text between the cell and a drop-down; the static textOf and
 * setTextOf let the grid read or set any editor's text.
 */
#include "ui/GridDelegate.h"

#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "ui/DataGrid.h"
#include "ui/GridModel.h"

namespace ui {

GridDelegate::GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // A column with no definition gets the default editor.
    const GridColumn* column = m_grid->gridModel()->definition(index.column());
    QWidget* editor = nullptr;
    if (column && (column->fixedList || !column->pickList.isEmpty())) {
        auto* combo = new QComboBox(parent);
        // A fixed list has no typing. A plain pick list also lets the user type words that are not
        // in it.
        combo->setEditable(!column->fixedList);
        combo->setFrame(false);
        // Typed text is not added to the list, so the list keeps only the column's words.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(column->pickList);
        // Only an editable drop-down has a completer.
        if (combo->completer()) combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        editor = combo;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    // m_editor is a QPointer, so it turns null on its own if the editor is deleted elsewhere.
    m_editor = editor;
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    if (combo->isEditable()) {
        // An editable drop-down shows any stored text, even one that is not in the list.
        combo->setEditText(text);
        return;
    }
    // A list with no typing: a stored value that is none of its words stands first, as it is,
    // so that the cell keeps it until a word is chosen.
    if (combo->findText(text, Qt::MatchExactly) < 0 && !text.isEmpty()) combo->insertItem(0, text);
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The shown text is written back, so a kept value from outside the list is saved unchanged
        // until a word is picked.
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // Clearing m_editor first stops eventFilter from sending keys of an editor that is closing to
    // the grid.
    if (editor == m_editor) m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const QModelIndex current = m_grid->currentIndex();
    const bool onCurrentRow = current.isValid() && index.row() == current.row();
    const QColor highlight = option.palette.color(QPalette::Active, QPalette::Highlight);
    QStyleOptionViewItem cell(option);
    cell.state &= ~QStyle::State_HasFocus;  // the frame below stands for the focus mark
    // Selected cells keep their selection colour; only unselected cells of the current row get the
    // light tint.
    if (onCurrentRow && !(option.state & QStyle::State_Selected)) {
        QColor tint = highlight;
        tint.setAlpha(56);
        painter->fillRect(option.rect, tint);
    }
    QStyledItemDelegate::paint(painter, cell, index);
    // Only the current cell gets the frame.
    if (index != current) return;
    painter->save();
    painter->setPen(QPen(highlight.darker(170), 2));
    painter->setBrush(Qt::NoBrush);
    // The 1-pixel inset keeps the 2-pixel pen inside the cell, where neighbouring cells cannot
    // paint over it.
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

QString GridDelegate::textOf(const QWidget* editor) {
    if (const auto* combo = qobject_cast<const QComboBox*>(editor)) return combo->currentText();
    if (const auto* line = qobject_cast<const QLineEdit*>(editor)) return line->text();
    return {};
}

// A drop-down list with no typing takes only one of its entries.
void GridDelegate::setTextOf(QWidget* editor, const QString& text) {
    // A word that is not in a fixed list leaves the choice as it was.
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo && combo->isEditable())
        combo->setEditText(text);
    else if (combo && combo->findText(text, Qt::MatchExactly) >= 0)
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // Only key events of the open editor go to the grid; returning true keeps a consumed key from
    // the editor. Everything else takes the base class's handling.
    if (key && object == m_editor && m_grid->editorKey(static_cast<QKeyEvent*>(event))) return true;
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace ui
