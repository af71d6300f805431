/*
 * Keeps the print templates stored in MZ_SysFrxPath: it lists the rows with Flag='1', and for a
 * chosen row it can upload a local .RMF file, restore the form shipped with the program, edit the
 * template in the designer, or save it to a local file; it can also switch UpdateFlag. A click on
 * a grid row copies that row's XH and FrxName into the hidden Edit2 and Edit3. Upload, restore and
 * designer save read the row from those edits, not from the grid's current row. Each of them ends
 * in storeTemplate, which base64-encodes the bytes through the hidden Memo1 and writes the row and
 * its audit record in one transaction. Uploads and designer saves must also pass parsesAsTemplate,
 * and every successful change reopens the list through refreshList.
 */
#include "printing/TForm_UpdateFrx.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AuditLog.h"
#include "db/Base64.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "db/Transaction.h"
#include "report/DefaultTemplates.h"
#include "report/Designer.h"
#include "report/Error.h"
#include "report/TemplateParser.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/Modal.h"
#include "ui/ToolBar.h"

TForm_UpdateFrx* Form_UpdateFrx = nullptr;

namespace {

// The caption used by the messages of upload, restore and their errors.
const QString kSystemCaption = QStringLiteral("系统提示");
// A template as the audit trail records it: its time of storing, size and digest (the text
// itself is too large to keep once per change).
QString templateSummary(const QByteArray& bytes, const QString& updateDate) {
    // Only the first 16 hex characters of the SHA-256 digest are kept, which keeps the audit text
    // short.
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("UpdateDate=%1 大小=%2字节 SHA-256=%3")
        .arg(updateDate.trimmed())
        .arg(bytes.size())
        .arg(QString::fromLatin1(digest));
}

// Rows without Flag='1' are never listed, so none of this dialog's row actions can reach them.
const QString kListSql =
    QStringLiteral("SELECT XH,FrxName,UpdateFlag,UpdateDate FROM  MZ_SysFrxPath where Flag='1' ");

}  // namespace

TForm_UpdateFrx::TForm_UpdateFrx(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("推送报表文件"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    createControls();
    resize(620, 440);
    // Centres the dialog over the parent; with no parent, the window system places it.
    if (parent) move(parent->geometry().center() - rect().center());
}

void TForm_UpdateFrx::createControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    AdvToolBar1 = new QToolBar(this);
    ui::ToolBar::setUp(AdvToolBar1);
    AdvTb1 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb1", "打开", "document-open");
    AdvTb2 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb2", "保存", "document-save");
    AdvTb7 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb7", "恢复默认格式", "edit-undo");
    AdvTB4 = ui::ToolBar::addButton(AdvToolBar1, "AdvTB4", "设计", "document-edit");
    ADVTB5 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB5", "打开更新", "emblem-ok");
    ADVTB6 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB6", "关闭更新", "dialog-cancel");
    AdvTb3 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb3", "退出", "application-exit");
    layout->addWidget(AdvToolBar1);

    auto* fields = new QGridLayout;
    fields->setContentsMargins(12, 8, 12, 0);
    fields->addWidget(new QLabel(QStringLiteral("程序路径"), this), 0, 0);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("当前选择："), this), 1, 0);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    fields->addWidget(Label3, 1, 1);
    layout->addLayout(fields);

    GroupBox1 = new QGroupBox(QStringLiteral("选择程序"), this);
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    ADOQuery1 = new db::DataSet(this);
    ADOQuery1->setSql(kListSql);
    DataSource1 = new db::DataSource(ADOQuery1, this);
    DBGridEh1 = new ui::DataGrid(GroupBox1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({{QStringLiteral("XH"), QStringLiteral("序号"), 60, true, {}},
                           {QStringLiteral("FrxName"), QStringLiteral("文件名称"), 200, true, {}},
                           {QStringLiteral("UpdateFlag"), QStringLiteral("全院更新"), 80, true, {}},
                           {QStringLiteral("UpdateDate"), QStringLiteral("上传日期"), 150, true, {}}});
    DBGridEh1->setDataSource(DataSource1);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    groupLayout->addWidget(DBGridEh1);
    layout->addWidget(GroupBox1, 1);

    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("本地保存"));
    N1->setObjectName(QStringLiteral("N1"));
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(at)); });

    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Memo1 = new QPlainTextEdit(this);
    // These hold the chosen row's XH, its FrxName and the base64 text being stored; the user never
    // sees them.
    for (QWidget* hidden :
         {static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Memo1)})
        hidden->hide();

    connect(DBGridEh1, &ui::DataGrid::cellClicked, this,
            ui::guarded(this, &TForm_UpdateFrx::DBGridEh1CellClick));
    connect(AdvTb1, &QToolButton::clicked, this, ui::guarded(this, &TForm_UpdateFrx::AdvTb1Click));
    connect(AdvTb2, &QToolButton::clicked, this, ui::guarded(this, &TForm_UpdateFrx::AdvTb2Click));
    connect(AdvTb7, &QToolButton::clicked, this, ui::guarded(this, &TForm_UpdateFrx::AdvTb7Click));
    connect(AdvTB4, &QToolButton::clicked, this, ui::guarded(this, &TForm_UpdateFrx::AdvTB4Click));
    connect(ADVTB5, &QToolButton::clicked, this, ui::guarded(this, &TForm_UpdateFrx::ADVTB5Click));
    connect(ADVTB6, &QToolButton::clicked, this, ui::guarded(this, &TForm_UpdateFrx::ADVTB6Click));
    connect(AdvTb3, &QToolButton::clicked, this, ui::guarded(this, &TForm_UpdateFrx::AdvTb3Click));
    connect(N1, &QAction::triggered, this, ui::guarded(this, &TForm_UpdateFrx::N1Click));
}

// FormShow runs on the first show only, so showing the dialog again neither reopens the list nor
// clears the chosen row.
void TForm_UpdateFrx::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    ui::guard([this] { FormShow(); });
}

void TForm_UpdateFrx::FormShow() {
    Edit2->clear();
    Edit3->clear();
    // When the list cannot open, 打开, 保存 and 恢复默认格式 are disabled; 设计, the flag buttons and 退出 stay
    // enabled.
    try {
        ADOQuery1->open();
    } catch (const db::Error&) {
        ui::showInfo(QStringLiteral("请先点击数据库连接配置进行设置！"));
        AdvTb1->setEnabled(false);
        AdvTb2->setEnabled(false);
        AdvTb7->setEnabled(false);
    }
}

// The current row number is read before reopening and set again afterwards, so the grid stays near
// the row just changed; a row number of 0 or less keeps whatever position open() gives.
void TForm_UpdateFrx::refreshList() {
    const int row = ADOQuery1->recNo();
    ADOQuery1->open();
    if (row > 0) ADOQuery1->setRecNo(row);
}

// The choice changes only on a cell click; moving through the grid any other way leaves Edit2,
// Edit3 and Label3 on the last clicked row.
void TForm_UpdateFrx::DBGridEh1CellClick() {
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    Edit2->setText(ADOQuery1->fieldByName(QStringLiteral("XH")).asString());
    Edit3->setText(ADOQuery1->fieldByName(QStringLiteral("FrxName")).asString());
    Label3->setText(Edit3->text().trimmed());
}

// Returns an empty string when the dialog is cancelled or nothing is selected; the callers treat
// that as doing nothing.
QString TForm_UpdateFrx::chooseFile(bool forSaving, const QString& filter, const QString& proposed) {
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    if (!proposed.isEmpty()) dialog.selectFile(proposed);
    if (ui::execModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void TForm_UpdateFrx::AdvTb1Click() {
    const QString file = chooseFile(false, QStringLiteral("病历报表文件.RMF (*.RMF *.rmf)"), {});
    if (!file.isEmpty()) Edit1->setText(file);
}

// An upload needs a file picked with 打开 (Edit1) and a row picked in the grid (Edit3), checked in
// that order; the file is parsed before the user is asked to confirm.
void TForm_UpdateFrx::AdvTb2Click() {
    const QString name = Edit3->text();
    if (Edit1->text().isEmpty()) {
        ui::showInfo(QStringLiteral("请点击“打开”选择程序!\r\r\r"), kSystemCaption);
        return;
    }
    if (name.isEmpty()) {
        // Here name is empty, so the prefix adds nothing to the message.
        ui::showInfo(name + QStringLiteral("请点击需要更新的程序!") + QStringLiteral("\r\r\r"),
                     kSystemCaption);
        return;
    }
    QByteArray bytes;
    if (!readTemplateFile(bytes)) return;
    confirmAndStore(bytes);
}

// Asks before replacing the chosen row's template and says how it went; true when stored.
bool TForm_UpdateFrx::confirmAndStore(const QByteArray& bytes) {
    const QString name = Edit3->text();
    const QString question = QStringLiteral("确定要更新吗\r\r    文件名称:") + name + u'\r' + u'\r';
    // Choosing Cancel also shows the "更新失败" message, and nothing is written.
    if (ui::ask(question, kSystemCaption, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        ui::showInfo(name + QStringLiteral("更新失败!") + QStringLiteral("\r\r\r"), kSystemCaption);
        return false;
    }
    const int changed = storeTemplate(bytes, QStringLiteral("上传模板"));
    // A chosen number that matches no stored row stored nothing, and says so.
    ui::showInfo(name + (changed > 0 ? QStringLiteral("更新成功!") : QStringLiteral("更新失败!")) +
                     QStringLiteral("\r\r\r"),
                 kSystemCaption);
    if (changed > 0) refreshList();
    return changed > 0;
}

// A template the printing could not load is never stored: every workstation would fail to
// print with it.
bool TForm_UpdateFrx::parsesAsTemplate(const QByteArray& bytes) {
    try {
        report::TemplateParser::parse(bytes);
    } catch (const report::Error& error) {
        ui::showInfo(QStringLiteral("模板文件有错误：") + error.message(), kSystemCaption);
        return false;
    }
    return true;
}

// A file the printing could not load is never stored: every workstation would fail to
// print with it.
bool TForm_UpdateFrx::readTemplateFile(QByteArray& bytes) {
    // A file that cannot be opened throws report::Error instead of returning false, so the caller
    // never reaches confirmAndStore.
    QFile file(Edit1->text());
    if (!file.open(QIODevice::ReadOnly))
        throw report::Error(QStringLiteral("无法读取文件：%1").arg(Edit1->text()));
    bytes = file.readAll();
    return parsesAsTemplate(bytes);
}

// The stored template is replaced and the change recorded in one transaction: the audit row
// names the template and tells the old and new versions apart by size, date and digest.
int TForm_UpdateFrx::storeTemplate(const QByteArray& bytes, const QString& action) {
    Memo1->setPlainText(db::base64Encode(bytes));
    const QString key = db::quote(Edit2->text());
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    db::Transaction transaction(db::Connection::shared());
    // The old text and date are read before the update, so the audit record keeps both versions:
    // oldValues from this query, the new values from bytes and now.
    const auto before = db::openQuery(QStringLiteral("SELECT Frx,UpdateDate FROM  MZ_SysFrxPath where XH=") + key);
    // The template goes in as a bound value: a template of any size is stored whole.
    const int changed = db::execute(QStringLiteral("update MZ_SysFrxPath set Frx=?,UpdateDate=") + db::quote(now) +
                                        u' ' + QStringLiteral(" where XH=") + key + u' ',
                                    {Memo1->toPlainText()});
    if (changed > 0) {
        const QString oldValues =
            templateSummary(db::base64Decode(before->fieldByName(QStringLiteral("Frx")).asString()),
                            before->fieldByName(QStringLiteral("UpdateDate")).asString());
        app::AuditLog::write({action, QStringLiteral("MZ_SysFrxPath"), Edit2->text() + u'/' + Edit3->text().trimmed(),
                              oldValues, templateSummary(bytes, now), {}, {}});
    }
    transaction.commit();
    return changed;
}

// 恢复默认格式: the chosen row gets the form shipped with the program back, after a 是.
void TForm_UpdateFrx::AdvTb7Click() {
    const QString name = Edit3->text();
    if (name.isEmpty()) {
        ui::showInfo(name + QStringLiteral("请点击需要更新的程序!") + QStringLiteral("\r\r\r"),
                     kSystemCaption);
        return;
    }
    // Only names that DefaultTemplates knows, matched on the trimmed name, have a form to restore;
    // any other name gets "没有默认格式".
    const QByteArray shipped = report::DefaultTemplates::content(name.trimmed());
    if (shipped.isEmpty()) {
        ui::showInfo(name + QStringLiteral("没有默认格式!") + QStringLiteral("\r\r\r"), kSystemCaption);
        return;
    }
    const QString question = QStringLiteral("确定要恢复默认格式吗\r\r    文件名称:") + name + u'\r' + u'\r';
    // Answering No returns without any message, unlike the upload's Cancel, which reports a
    // failure.
    if (ui::ask(question, kSystemCaption, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) return;
    const int changed = storeTemplate(shipped, QStringLiteral("恢复默认格式"));
    ui::showInfo(
        name + (changed > 0 ? QStringLiteral("恢复默认格式成功!") : QStringLiteral("恢复默认格式失败!")) +
            QStringLiteral("\r\r\r"),
        kSystemCaption);
    if (changed > 0) refreshList();
}

// This saves the grid's current row, read again by its XH, not the row held in Edit2. It writes
// the decoded stored bytes, which may be empty when the row has no template.
void TForm_UpdateFrx::N1Click() {
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    auto row =
        db::openQuery(QStringLiteral("SELECT * FROM  MZ_SysFrxPath where XH=") +
                      db::quote(ADOQuery1->fieldByName(QStringLiteral("XH")).asString().trimmed()) + u' ');
    if (row->isEmpty()) return;
    QString file = chooseFile(true, QStringLiteral("病历报表文件 (*.RMF)"),
                              row->fieldByName(QStringLiteral("FrxName")).asString().trimmed());
    if (file.isEmpty()) return;
    // The extension is added only when it is missing in any case: "处方" becomes "处方.RMF", while
    // "a.rmf" stays as it is.
    if (!file.endsWith(QStringLiteral(".RMF"), Qt::CaseInsensitive)) file += QStringLiteral(".RMF");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(db::base64Decode(row->fieldByName(QStringLiteral("Frx")).asString())) < 0)
        throw report::Error(QStringLiteral("无法写入文件：%1").arg(file));
    out.close();
    ui::showInfo(QStringLiteral("保存成功！"));
}

// 设计 opens the designer on the chosen row's stored template, and its 保存 stores the text
// back into that row as an upload does; with no row chosen it starts a new template.
void TForm_UpdateFrx::AdvTB4Click() {
    // With no row chosen, no store handler is set here and no template text is given, so the
    // designer opens on its own start.
    report::Designer designer(this);
    designer.setDialogRunner([](QDialog* dialog) { return ui::execModal(dialog); });
    if (!Edit3->text().isEmpty()) {
        auto row = db::openQuery(QStringLiteral("SELECT Frx FROM  MZ_SysFrxPath where XH=") +
                                 db::quote(Edit2->text()) + u' ');
        QByteArray stored;
        if (!row->isEmpty()) stored = db::base64Decode(row->fieldByName(QStringLiteral("Frx")).asString());
        // A row that holds no template yet starts from the form shipped with the program.
        if (stored.trimmed().isEmpty()) stored = report::DefaultTemplates::content(Edit3->text().trimmed());
        // When neither the stored text nor a shipped form exists, the designer keeps its own
        // starting text.
        if (!stored.isEmpty()) designer.setTemplateText(QString::fromUtf8(stored));
        designer.setStoreHandler(Edit3->text().trimmed(), [this](const QByteArray& bytes) {
            // A designer save must parse, then be confirmed with Ok, before storeTemplate writes
            // it to the row held in Edit2.
            return parsesAsTemplate(bytes) && confirmAndStore(bytes);
        });
    }
    ui::execModal(&designer);
}

// The flag tells every workstation whether to fetch the stored templates; switching it is
// recorded with it.
void TForm_UpdateFrx::setUpdateFlag(const QString& flag) {
    db::Transaction transaction(db::Connection::shared());
    // The update has no where clause, so it changes every row of MZ_SysFrxPath, including rows the
    // list hides (Flag other than '1').
    const int changed = db::execute(QStringLiteral("update MZ_SysFrxPath set UpdateFlag=") + db::quote(flag) + u' ');
    // The audit record holds only the row count, for example "12行", and the new flag; it is
    // written even when no row changed.
    app::AuditLog::write({QStringLiteral("模板更新标志"), QStringLiteral("MZ_SysFrxPath"),
                          QStringLiteral("%1行").arg(changed), {}, QStringLiteral("UpdateFlag=") + flag, {}, {}});
    transaction.commit();
    refreshList();
}

void TForm_UpdateFrx::ADVTB5Click() {
    // 打开更新 sets the flag to "是" on every row.
    setUpdateFlag(QStringLiteral("是"));
}

void TForm_UpdateFrx::ADVTB6Click() {
    // 关闭更新 sets the flag to "否" on every row.
    setUpdateFlag(QStringLiteral("否"));
}

void TForm_UpdateFrx::AdvTb3Click() {
    // Closes the dialog without any further check.
    reject();
}
