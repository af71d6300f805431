/*
 * Builds the preview of an ImportCheck result as two read-only tables, added and refused, each row
 * led by the file's row number. The constructor first picks the table columns the file matched;
 * createTable then sizes both tables from that choice, and addRow fills one table row. Accept and
 * reject come straight from the button box, so the caller reads exec's result.
 */
#include "refdata/ImportPreviewDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QSize kSize(860, 560);

}  // namespace

ImportPreviewDialog::ImportPreviewDialog(const QString& tableCaption,
                                         const QList<ImportCheck::Column>& columns,
                                         const ImportCheck::Result& result, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ImportPreviewDialog"));
    setWindowTitle(QStringLiteral("导入预览 - %1").arg(tableCaption));
    resize(kSize);
    // m_shown and m_titles must be filled before createTable, whose column count and headers come
    // from m_titles; both keep the table's column order.
    for (int c = 0; c < columns.size(); ++c) {
        if (!result.matchedTitles.contains(columns.at(c).title)) continue;
        m_shown.append(c);
        m_titles.append(columns.at(c).title);
    }

    auto* layout = new QVBoxLayout(this);
    Summary = new QLabel(QStringLiteral("将加入 %1 行，拒绝 %2 行。加入的行在按“保存”后写入数据库。")
                             .arg(result.added.size())
                             .arg(result.refused.size()),
                         this);
    layout->addWidget(Summary);
    IgnoredTitles = new QLabel(QStringLiteral("文件中的以下列不属于本表，已忽略：%1")
                                   .arg(result.ignoredTitles.join(QStringLiteral("、"))),
                               this);
    IgnoredTitles->setWordWrap(true);
    IgnoredTitles->setVisible(!result.ignoredTitles.isEmpty());
    layout->addWidget(IgnoredTitles);

    layout->addWidget(new QLabel(QStringLiteral("将加入的行"), this));
    AddedRows = createTable(QStringLiteral("AddedRows"), {QStringLiteral("行号")});
    // added and addedNumbers are parallel, filled together by ImportCheck::check, so index i pairs
    // a row with its file number.
    for (size_t i = 0; i < result.added.size(); ++i)
        addRow(AddedRows, {QString::number(result.addedNumbers.at(i))}, result.added.at(i));
    layout->addWidget(AddedRows, 3);

    layout->addWidget(new QLabel(QStringLiteral("拒绝的行"), this));
    RefusedRows =
        createTable(QStringLiteral("RefusedRows"), {QStringLiteral("行号"), QStringLiteral("原因")});
    for (const ImportCheck::Refused& refused : result.refused)
        addRow(RefusedRows, {QString::number(refused.number), refused.reason}, refused.cells);
    // Every cell whole; the reason, in full-width punctuation, gets a little room to spare.
    AddedRows->resizeColumnsToContents();
    RefusedRows->resizeColumnsToContents();
    // Column 1 is the reason; the extra 16 pixels are added after resizing to content so the
    // reason text is not clipped.
    RefusedRows->setColumnWidth(1, RefusedRows->columnWidth(1) + 16);
    layout->addWidget(RefusedRows, 2);

    auto* buttons = new QDialogButtonBox(this);
    ImportButton = buttons->addButton(QStringLiteral("导入"), QDialogButtonBox::AcceptRole);
    ImportButton->setObjectName(QStringLiteral("ImportButton"));
    // With nothing to add, Import is disabled and Cancel becomes the default, so Enter cannot
    // accept an empty import.
    ImportButton->setEnabled(!result.added.empty());
    CancelButton = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    (result.added.empty() ? CancelButton : ImportButton)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QTableWidget* ImportPreviewDialog::createTable(const QString& name, const QStringList& leading) {
    // Columns are the leading ones plus the matched titles, e.g. 行号 and 原因 plus three titles gives
    // five.
    auto* table = new QTableWidget(0, int(leading.size() + m_titles.size()), this);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(leading + m_titles);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    return table;
}

void ImportPreviewDialog::addRow(QTableWidget* table, const QStringList& leading, const QStringList& cells) {
    const int row = table->rowCount();
    table->insertRow(row);
    int column = 0;
    for (const QString& text : leading) table->setItem(row, column++, new QTableWidgetItem(text));
    // cells holds one text per table column, so m_shown's indexes select only the matched ones;
    // value() yields an empty text if a list is short.
    for (int source : m_shown) table->setItem(row, column++, new QTableWidgetItem(cells.value(source)));
}
