#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {

class DataGrid;

// The grid's find dialog (Ctrl+F): a text, the column to look in (or all columns), whole
// cell or part of it; "查找下一个" and "查找上一个" move the data set's cursor to the next
// or previous cell that matches, from the current cell on. It stays open beside the grid.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(DataGrid* grid);

    // Refills the column list from the grid's columns, keeping the choice when it still exists.
    void refreshColumns();

    QString text() const;
    void setText(const QString& text);
    // The field searched; "" for all columns.
    QString field() const;
    void setField(const QString& field);
    bool wholeCell() const;
    void setWholeCell(bool wholeCell);

public slots:
    bool findNext();
    bool findPrevious();

private:
    bool find(bool forward);

    DataGrid* m_grid;
    QLineEdit* m_text;
    QComboBox* m_column;
    QCheckBox* m_wholeCell;
    QPushButton* m_next;
    QPushButton* m_previous;
};

}  // namespace ui
