// Adding, writing, removing and discarding rows; choosing a user and the password dialogs.
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "app/TForm_Szmm.h"
#include "app/MaintenanceRights.h"
#include "app/TForm_Xgmm.h"
#include "db/DataSet.h"
#include "refdata/PinyinCodeFill.h"
#include "refdata/TForm_NewXtwh.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

// A new empty row at the end; the database's defaults fill what is left empty when it is
// written. An edit in progress is kept first.
void TForm_NewXtwh::AdvToolBarButton1Click() {
    if (DBGridEh1->isEditing()) DBGridEh1->commitEditor();
    ADO_Xtwh->post();
    ADO_Xtwh->last();
    ADO_Xtwh->append();
    DBGridEh1->setFocus();
}

void TForm_NewXtwh::AdvToolBarButton2Click() {
    if (DBGridEh1->isEditing()) DBGridEh1->commitEditor();
    ADO_Xtwh->updateBatch();
    ui::showInfo(QStringLiteral("数据保存成功!"));
}

void TForm_NewXtwh::AdvToolBarButton3Click() {
    if (ADO_Xtwh->isEmpty()) {
        ui::showInfo(QStringLiteral("无记录可删除！"));
        return;
    }
    if (DBGridEh1->isEditing()) DBGridEh1->cancelEditor();
    ADO_Xtwh->remove();
}

void TForm_NewXtwh::AdvToolBarButton4Click() {
    if (DBGridEh1->isEditing()) DBGridEh1->cancelEditor();
    ADO_Xtwh->cancelBatch();
}

// The tables whose rows carry a pinyin code ("拼音码") and the column of the name it is
// made from, by table name as the "表名称" box shows it.
void TForm_NewXtwh::DataSource1UpdateData() {
    static const QHash<QString, QString> kNameColumns{
        {QStringLiteral("MZ_MedOffice"), QStringLiteral("科室")},
        {QStringLiteral("MZ_MZYF"), QStringLiteral("药品名称")},
        {QStringLiteral("MZ_SFXM"), QStringLiteral("收费项目")},
        {QStringLiteral("MZ_YYFS"), QStringLiteral("用药方式")},
        {QStringLiteral("MZ_ZXPL"), QStringLiteral("执行频率")},
    };
    const QString name = kNameColumns.value(Edit52->text());
    if (!name.isEmpty()) refdata::fillPinyinCode(*ADO_Xtwh, QStringLiteral("拼音码"), name);
}

// On the user table a click on a row chooses that user for "设置密码".
void TForm_NewXtwh::DBGridEh1CellClick(int row) {
    if (Edit52->text() != QStringLiteral("MZ_User") || row < 0 || row >= ADO_Xtwh->recordCount()) return;
    Edit1->setText(ADO_Xtwh->textAt(row, ADO_Xtwh->fieldIndex(QStringLiteral("编号"))).trimmed());
    Edit2->setText(ADO_Xtwh->textAt(row, ADO_Xtwh->fieldIndex(QStringLiteral("用户名称"))).trimmed());
    AdvToolBarButton7->setEnabled(true);
}

void TForm_NewXtwh::AdvToolBarButton7Click() {
    if (!app::MaintenanceRights::check()) return;
    ui::openModal(Form_Szmm, this);
}

void TForm_NewXtwh::N4Click() {
    ui::openModal(Form_Xgmm, this);
}

// The system parameters keep their rows: the grid's own row deletion is not offered there.
bool TForm_NewXtwh::gridKeyDown(QKeyEvent* event) {
    const bool deleteRow = event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier);
    return deleteRow && isSystemTable();
}
