/*
 * Opens the two template windows modally by handing each window's global instance pointer to
 * ui::openModal.
 */
#include "templates/TemplateWindows.h"

#include "templates/TForm_CFMB.h"
#include "templates/TForm_CFMBSAVE.h"
#include "ui/Modal.h"

namespace templates {

void openTemplateWindow(QWidget* parent) {
    ui::openModal(Form_CFMB, parent);
}

void openSaveTemplateWindow(QWidget* parent) {
    ui::openModal(Form_CFMBSAVE, parent);
}

}  // namespace templates
