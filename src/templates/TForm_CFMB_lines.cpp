// The lines of the open template: marking, deleting, and storing or dropping the changes.
// Every change is held in the line set until 保存 writes them all.
#include "db/DataSet.h"
#include "templates/TForm_CFMB.h"
#include "ui/Messages.h"

// Marks (or unmarks) every line shown; the current line stays current.
void TForm_CFMB::markAll(bool marked) {
    if (!ADO_CFMBMX->isActive() || ADO_CFMBMX->isEmpty()) return;
    const db::DataSet::Bookmark current = ADO_CFMBMX->bookmark();
    for (ADO_CFMBMX->first(); !ADO_CFMBMX->eof(); ADO_CFMBMX->next()) {
        ADO_CFMBMX->edit();
        ADO_CFMBMX->fieldByName(QStringLiteral("SELFLAG")).setAsBoolean(marked);
        ADO_CFMBMX->post();
    }
    if (ADO_CFMBMX->bookmarkValid(current)) ADO_CFMBMX->gotoBookmark(current);
}

void TForm_CFMB::ADVTB21Click() {
    markAll(true);
}

void TForm_CFMB::ASVTB22Click() {
    markAll(false);
}

void TForm_CFMB::ADVTB2Click() {
    if (!ADO_CFMBMX->isActive() || ADO_CFMBMX->isEmpty()) {
        ui::showInfo(QStringLiteral("无记录可删除！"));
        return;
    }
    ADO_CFMBMX->remove();
}

void TForm_CFMB::ADVTB3Click() {
    if (ADO_CFMBMX->isActive()) ADO_CFMBMX->cancelBatch();
}

// With no template open there is nothing to store: the user is told so.
void TForm_CFMB::ADVTB7Click() {
    if (!ADO_CFMBMX->isActive()) {
        ui::showInfo(QStringLiteral("还没有选择模板，没有可保存的修改。\r请先在模板列表中单击一个模板。"));
        return;
    }
    ADO_CFMBMX->updateBatch();
    ui::showInfo(QStringLiteral("保存成功!"));
}
