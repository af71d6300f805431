// "导出": the grid's rows to an xls, html, rtf or txt file in the Export folder.
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "db/DataSet.h"
#include "export/Error.h"
#include "export/ExportTable.h"
#include "export/HtmlWriter.h"
#include "export/RtfWriter.h"
#include "export/TextWriter.h"
#include "export/XlsWriter.h"
#include "platform/Paths.h"
#include "refdata/TForm_NewXtwh.h"
#include "ui/DataGrid.h"
#include "ui/GridModel.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

namespace {

// This order must match nameFilters, because the export maps the index of the chosen filter back
// to a format through this list.
const QList<TForm_NewXtwh::ExportFormat> kFormats = {
    TForm_NewXtwh::ExportFormat::Xls, TForm_NewXtwh::ExportFormat::Html, TForm_NewXtwh::ExportFormat::Rtf,
    TForm_NewXtwh::ExportFormat::Txt};

// The file-type list: each entry shows its extension with a leading point and filters on it.
QStringList nameFilters() {
    QStringList filters;
    for (TForm_NewXtwh::ExportFormat format : kFormats) {
        const QString extension = TForm_NewXtwh::extensionOf(format);
        // Xls, for example, gives the entry ".xls (*.xls)".
        filters.append(QStringLiteral(".%1 (*.%1)").arg(extension));
    }
    return filters;
}

bool isNumericKind(db::ValueKind kind) {
    return kind == db::ValueKind::Integer || kind == db::ValueKind::Float;
}

}  // namespace

QString TForm_NewXtwh::extensionOf(ExportFormat format) {
    switch (format) {
        case ExportFormat::Xls:
            return QStringLiteral("xls");
        case ExportFormat::Html:
            return QStringLiteral("html");
        case ExportFormat::Rtf:
            return QStringLiteral("rtf");
        case ExportFormat::Txt:
            return QStringLiteral("txt");
    }
    // Reached only for a value outside the four enumerators, and then gives an empty extension.
    return {};
}

QString TForm_NewXtwh::exportFileName(const QString& chosen, ExportFormat format) {
    const QString extension = extensionOf(format);
    // Only the tail of the name is compared, with no check for a point, so "a.XLS" and "reportxls"
    // are kept as they are while "a" becomes "a.xls".
    if (chosen.right(extension.size()).compare(extension, Qt::CaseInsensitive) == 0) return chosen;
    return chosen + u'.' + extension;
}

QString TForm_NewXtwh::proposedExportName(const QDate& date) {
    return QStringLiteral("导出文件-") + date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("日期");
}

void TForm_NewXtwh::AdvToolBarButton5Click() {
    const QString folder = platform::Paths::exportFolder();
    // mkpath also succeeds when the folder already exists; only a failure to create it throws,
    // before any dialog is shown.
    if (!QDir().mkpath(folder))
        throw exporting::Error(QStringLiteral("无法创建导出文件夹 %1").arg(QDir::toNativeSeparators(folder)));
    // The dialog is created on the first export and then reused; its filters, folder and proposed
    // name are set again on each export.
    if (!SaveDialog1) {
        SaveDialog1 = new QFileDialog(this);
        SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
        SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
        SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1->setFileMode(QFileDialog::AnyFile);
        SaveDialog1->setWindowTitle(QStringLiteral("导出"));
        // The dialog would ask about the name as typed; the question below names the file
        // really written, with its extension.
        SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
    }
    SaveDialog1->setNameFilters(nameFilters());
    // The first filter, xls, is chosen again on every export, whatever the last export used.
    SaveDialog1->selectNameFilter(SaveDialog1->nameFilters().constFirst());
    SaveDialog1->setDirectory(folder);
    SaveDialog1->selectFile(proposedExportName(QDate::currentDate()));
    if (ui::execModal(SaveDialog1) != QDialog::Accepted) return;
    const QString chosen = SaveDialog1->selectedFiles().value(0);
    if (chosen.isEmpty()) return;
    // indexOf gives -1 for a filter not in the list, and value() then falls back to xls.
    const int type = int(SaveDialog1->nameFilters().indexOf(SaveDialog1->selectedNameFilter()));
    const ExportFormat format = kFormats.value(type, ExportFormat::Xls);
    const QString fileName = exportFileName(chosen, format);
    // The question is asked about the name that will really be written, extension included.
    if (!mayReplace(fileName)) return;
    exportTo(fileName, format);
}

// An existing file is replaced only when the user says so.
bool TForm_NewXtwh::mayReplace(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) return true;
    const QString question =
        QStringLiteral("文件“%1”已经存在。\r要替换它吗？").arg(QDir::toNativeSeparators(fileName));
    // The "\r" puts the question on a second line of the message.
    return ui::ask(question) == QMessageBox::Yes;
}

// Every row the grid shows, in its order (not only the selected ones), under its titles.
exporting::ExportTable TForm_NewXtwh::exportTable() const {
    exporting::ExportTable table;
    // A cell still being edited is committed first, so the file carries the value that was typed
    // into it.
    if (DBGridEh1->isEditing()) DBGridEh1->commitEditor();
    const ui::GridModel* model = DBGridEh1->gridModel();
    QList<int> sources;
    for (int c = 0; c < model->columnCount(); ++c) {
        // A grid column with no data-set column (negative source) is exported with empty cells and
        // is never marked numeric.
        const int source = model->dataSetColumn(c);
        table.titles.append(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        table.widths.append(DBGridEh1->columnWidth(c));
        table.numeric.append(source >= 0 && isNumericKind(ADO_Xtwh->column(source).kind));
        sources.append(source);
    }
    // When the data set is closed, the table has titles and widths but no rows.
    if (!ADO_Xtwh->isActive()) return table;
    const int rows = ADO_Xtwh->recordCount();
    table.rows.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        cells.reserve(sources.size());
        // Cells are read from the data set by row number and source column, not from the grid's
        // display.
        for (int source : sources) cells.append(source >= 0 ? ADO_Xtwh->textAt(r, source) : QString());
        table.rows.push_back(std::move(cells));
    }
    return table;
}

void TForm_NewXtwh::exportTo(const QString& fileName, ExportFormat format) const {
    const exporting::ExportTable table = exportTable();
    // Each format has its own writer, and each writer receives the same table and file name.
    switch (format) {
        case ExportFormat::Xls:
            exporting::XlsWriter::write(table, fileName);
            break;
        case ExportFormat::Html:
            exporting::HtmlWriter::write(table, fileName);
            break;
        case ExportFormat::Rtf:
            exporting::RtfWriter::write(table, fileName);
            break;
        case ExportFormat::Txt:
            exporting::TextWriter::write(table, fileName);
            break;
    }
}
