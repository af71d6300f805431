/*
 * Builds the find dialog and connects it to its grid. The column drop-down holds each column's
 * title as its text and the field name as its item data, with an empty field for all columns. The
 * next and previous buttons both go through find(), which passes the text, field and whole-cell
 * choice to DataGrid::find and reports a miss. refreshColumns() rebuilds the drop-down from the
 * grid model's columns and then restores the earlier choice through setField().
 */
#include "ui/FindDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/DataGrid.h"
#include "ui/GridModel.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

namespace ui {

// The grid is the dialog's parent, so the grid owns it.
FindDialog::FindDialog(DataGrid* grid)
    : QDialog(grid),
      m_grid(grid),
      m_text(new QLineEdit(this)),
      m_column(new QComboBox(this)),
      m_wholeCell(new QCheckBox(QStringLiteral("整个单元格匹配"), this)),
      m_next(new QPushButton(QStringLiteral("查找下一个"), this)),
      m_previous(new QPushButton(QStringLiteral("查找上一个"), this)) {
    setWindowTitle(QStringLiteral("查找"));
    m_text->setObjectName(QStringLiteral("findText"));
    m_column->setObjectName(QStringLiteral("findColumn"));
    m_wholeCell->setObjectName(QStringLiteral("findWholeCell"));
    m_next->setObjectName(QStringLiteral("findNext"));
    m_previous->setObjectName(QStringLiteral("findPrevious"));
    // As the default button, it is what Enter in the text box presses.
    m_next->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("findClose"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("查找内容："), m_text);
    form->addRow(QStringLiteral("查找范围："), m_column);
    form->addRow(QString(), m_wholeCell);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_next);
    buttons->addWidget(m_previous);
    buttons->addWidget(close);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    setMinimumWidth(400);

    connect(m_next, &QPushButton::clicked, this, [this] { findNext(); });
    connect(m_previous, &QPushButton::clicked, this, [this] { findPrevious(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The list reflects the grid's columns as they are now; later column changes need another
    // refreshColumns().
    refreshColumns();
}

void FindDialog::refreshColumns() {
    // The choice is read before clear(), which empties the current item's data.
    const QString chosen = field();
    m_column->clear();
    // Item 0 carries an empty field, which DataGrid::find takes as every column.
    m_column->addItem(QStringLiteral("全部列"), QString());
    const GridModel* model = m_grid->gridModel();
    for (int i = 0; i < model->columnCount(); ++i)
        m_column->addItem(model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(), model->fieldAt(i));
    setField(chosen);
}

QString FindDialog::text() const { return m_text->text(); }

void FindDialog::setText(const QString& text) { m_text->setText(text); }

QString FindDialog::field() const { return m_column->currentData().toString(); }

void FindDialog::setField(const QString& field) {
    // The search starts at item 1 so the all-columns item is never matched. A field that is empty
    // or not listed leaves index 0. When two items match, the last one wins.
    int found = 0;
    for (int i = 1; i < m_column->count(); ++i)
        if (m_column->itemData(i).toString().compare(field, Qt::CaseInsensitive) == 0) found = i;
    m_column->setCurrentIndex(found);
}

bool FindDialog::wholeCell() const { return m_wholeCell->isChecked(); }

void FindDialog::setWholeCell(bool wholeCell) { m_wholeCell->setChecked(wholeCell); }

bool FindDialog::findNext() { return find(true); }

bool FindDialog::findPrevious() { return find(false); }

bool FindDialog::find(bool forward) {
    // An empty text returns false without the not-found message.
    if (text().isEmpty()) return false;
    bool found = false;
    // found stays false unless the search returns normally, so a search that fails also ends in
    // the not-found message.
    guard([&] { found = m_grid->find(text(), field(), forward, wholeCell()); });
    if (!found) showInfo(QStringLiteral("找不到“%1”。").arg(text()), QStringLiteral("查找"));
    return found;
}

}  // namespace ui
