// Printing from the prescription window: the two print items of each list's context menu
// and the drop-down of "打印". Each item sets PrintMode and opens the print window, which
// does the rest.
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include "prescription/EventHook.h"
#include "db/DataSet.h"
#include "prescription/TForm_CFLR.h"
#include "ui/DataGrid.h"
#include "printing/TForm_PRINT.h"
#include "ui/Modal.h"

namespace {

// A new print window for the action, shown modally; the opener waits until it closes.
void openPrintWindow(TForm_CFLR* window, const QString& mode) {
    PrintMode = mode;
    TForm_PRINT print(window, window);
    Form_PRINT = &print;
    ui::execModal(&print);
    Form_PRINT = nullptr;
}

}  // namespace

// "打印" drops its menu down when any mouse button is released over it.
void TForm_CFLR::connectPrinting() {
    auto* hook = new prescription::EventHook(
        [this](QObject*, QEvent* event) {
            if (event->type() != QEvent::MouseButtonRelease) return false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (ADVTB12->rect().contains(mouse->position().toPoint())) ADVTB12MouseUp();
            return false;
        },
        this);
    hook->watch(ADVTB12);
}

// The menu's top-left corner at the button's bottom-left corner.
void TForm_CFLR::ADVTB12MouseUp() {
    PopupMenu4->popup(ADVTB12->mapToGlobal(QPoint(0, ADVTB12->height())));
}

// 浏览处方: 打印中西药处方, 打印中草药处方
void TForm_CFLR::N11Click() {
    openPrintWindow(this, QStringLiteral("1"));
}

void TForm_CFLR::N12Click() {
    openPrintWindow(this, QStringLiteral("2"));
}

// 历史处方: 打印中西医处方, 打印中草药处方
void TForm_CFLR::N5Click() {
    openPrintWindow(this, QStringLiteral("3"));
}

void TForm_CFLR::N10Click() {
    openPrintWindow(this, QStringLiteral("4"));
}

// 打印: 中西医处方, 中草药处方 (the prescription the window shows)
void TForm_CFLR::N8Click() {
    printShown(QStringLiteral("5"));
}

void TForm_CFLR::N9Click() {
    printShown(QStringLiteral("6"));
}

// Clicking into a stored line puts it into edit state without changing it; posted, it is
// as stored again, and only a changed or new line still counts as unsaved work.
void TForm_CFLR::printShown(const QString& mode) {
    commitCellEditor();
    if (ADO_CFLR->isActive()) ADO_CFLR->post();
    openPrintWindow(this, mode);
    DBGridEh1->setFocus();
}
