// "导入": rows for the table shown from a spreadsheet or text file, matched to the grid's
// columns by their titles, checked in a preview and held as new rows until "保存".
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QLineEdit>
#include <QSet>

#include "db/DataSet.h"
#include "export/TableReader.h"
#include "platform/Paths.h"
#include "refdata/ImportCheck.h"
#include "refdata/ImportPreviewDialog.h"
#include "refdata/TForm_NewXtwh.h"
#include "ui/DataGrid.h"
#include "ui/Modal.h"

namespace {

// Tables whose code or name column is titled otherwise than 代码 and the table's caption.
const QHash<QString, QString> kCodeTitles = {{QStringLiteral("操作员"), QStringLiteral("编号")},
                                             {QStringLiteral("收费项目"), QStringLiteral("收费代码")},
                                             {QStringLiteral("系统设置"), QStringLiteral("序号")}};
const QHash<QString, QString> kNameTitles = {{QStringLiteral("操作员"), QStringLiteral("用户名称")},
                                             {QStringLiteral("药品"), QStringLiteral("药品名称")},
                                             {QStringLiteral("系统设置"), QStringLiteral("类型")}};

QStringList importNameFilters() {
    return {QStringLiteral("表格文件 (*.xls *.xlsx *.csv *.txt)"), QStringLiteral("所有文件 (*)")};
}

}  // namespace

QString TForm_NewXtwh::importCodeTitle(const Node& node) {
    return kCodeTitles.value(node.caption, QStringLiteral("代码"));
}

QString TForm_NewXtwh::importNameTitle(const Node& node) {
    return kNameTitles.value(node.caption, node.caption);
}

void TForm_NewXtwh::AdvToolBarButton6Click() {
    if (!OpenDialog1) {
        OpenDialog1 = new QFileDialog(this);
        OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
        OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
        OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog1->setFileMode(QFileDialog::ExistingFile);
        OpenDialog1->setWindowTitle(QStringLiteral("导入"));
        OpenDialog1->setNameFilters(importNameFilters());
        const QString exports = platform::Paths::exportFolder();
        if (QDir(exports).exists()) OpenDialog1->setDirectory(exports);
    }
    if (ui::execModal(OpenDialog1) != QDialog::Accepted) return;
    const QString chosen = OpenDialog1->selectedFiles().value(0);
    if (!chosen.isEmpty()) importFrom(chosen);
}

void TForm_NewXtwh::importFrom(const QString& fileName) {
    const Node* node = nodeOf(Edit15->text());
    if (!node || !ADO_Xtwh->isActive()) return;
    if (DBGridEh1->isEditing()) DBGridEh1->commitEditor();
    ADO_Xtwh->post();
    const exporting::ImportTable file = exporting::TableReader::read(fileName);
    // Codes are checked against the whole table and the new rows are to be seen: the search goes.
    clearSearchBoxes();
    ADO_Xtwh->setFiltered(false);
    const ImportCheck check = importCheck(*node);
    const ImportCheck::Result result = check.check(file);
    ImportPreviewDialog preview(node->caption, check.columns(), result, this);
    if (ui::execModal(&preview) != QDialog::Accepted) return;
    appendImportedRows(result.added);
}

// The grid's columns an import fills: those the user may type into.
QList<ui::GridColumn> TForm_NewXtwh::importableColumns() const {
    QList<ui::GridColumn> columns;
    for (const ui::GridColumn& column : DBGridEh1->columns())
        if (!column.readOnly && ADO_Xtwh->fieldIndex(column.field) >= 0) columns.append(column);
    return columns;
}

ImportCheck TForm_NewXtwh::importCheck(const Node& node) const {
    // A column with a fixed word list takes only its words, from a file as from the grid.
    // A user's department is offered from the department table but stays free, since a
    // clinic may bring its staff before its departments.
    QList<ImportCheck::Column> columns;
    for (const ui::GridColumn& column : importableColumns()) {
        const db::ValueKind kind = ADO_Xtwh->column(ADO_Xtwh->fieldIndex(column.field)).kind;
        columns.append(
            {column.title, kind, column.fixedList ? column.pickList : QStringList()});
    }
    const QString codeTitle = importCodeTitle(node);
    QSet<QString> codes;
    if (const int code = ADO_Xtwh->fieldIndex(codeTitle); code >= 0) {
        for (int row = 0; row < ADO_Xtwh->recordCount(); ++row) {
            const QString text = ADO_Xtwh->textAt(row, code).trimmed();
            if (!text.isEmpty()) codes.insert(text);
        }
    }
    return ImportCheck(columns, codeTitle, importNameTitle(node), codes);
}

// Each row appended and posted as a held insert; empty cells stay NULL, for the database's
// defaults when it is written.
void TForm_NewXtwh::appendImportedRows(const std::vector<QStringList>& rows) {
    const QList<ui::GridColumn> columns = importableColumns();
    for (const QStringList& cells : rows) {
        ADO_Xtwh->append();
        try {
            for (int c = 0; c < columns.size(); ++c)
                if (!cells.value(c).isEmpty())
                    ADO_Xtwh->fieldByName(columns.at(c).field).setAsString(cells.at(c));
            ADO_Xtwh->post();
        } catch (...) {
            ADO_Xtwh->cancel();
            throw;
        }
    }
}
