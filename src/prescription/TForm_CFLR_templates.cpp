// The prescription window's template commands: 调用模板 opens the template window, whose
// 使用模板 appends lines here; 存为模板 turns the selected lines into a new template.
#include <QToolButton>

#include "prescription/TForm_CFLR.h"
#include "templates/TemplateWindows.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"

// 调用模板: nothing is done here after the template window closes.
void TForm_CFLR::ADVTB10Click() {
    templates::openTemplateWindow(this);
}

// 存为模板: only for lines picked in the line grid.
void TForm_CFLR::ADVTB13Click() {
    if (DBGridEh1->selectedCount() == 0) {
        ui::showInfo(QStringLiteral("没有选中处方中的记录，请选中处方中的药品记录！"));
        return;
    }
    templates::openSaveTemplateWindow(this);
}

// "存为模板" in the line grid's menu is the tool-bar button's command.
void TForm_CFLR::N4Click() {
    ADVTB13->click();
}
