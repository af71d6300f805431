#pragma once

#include <QDialog>
#include <QStringList>

#include "refdata/ImportCheck.h"

class QLabel;
class QPushButton;
class QTableWidget;

// "导入预览": what an import will do before it does it. The rows that will be added and
// the rows refused with their reasons, each under the file's row number and the columns
// the file fills, and the file's titles that are ignored. "导入" accepts (offered only when
// there is a row to add), "取消" rejects.
class ImportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ImportPreviewDialog(const QString& tableCaption, const QList<ImportCheck::Column>& columns,
                        const ImportCheck::Result& result, QWidget* parent = nullptr);

    QLabel* Summary = nullptr;
    QLabel* IgnoredTitles = nullptr;  // hidden when every title is the table's
    QTableWidget* AddedRows = nullptr;
    QTableWidget* RefusedRows = nullptr;
    QPushButton* ImportButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    QTableWidget* createTable(const QString& name, const QStringList& leading);
    void addRow(QTableWidget* table, const QStringList& leading, const QStringList& cells);

    QList<int> m_shown;  // the table's columns the file fills, shown after the leading ones
    QStringList m_titles;
};
