#pragma once

class QWidget;

namespace templates {

// Each creates its window anew, makes it known by its global instance while it is open
// and shows it modally through ui::execModal; the opener waits until it closes.
void openTemplateWindow(QWidget* parent);      // TForm_CFMB, "处方模板"
void openSaveTemplateWindow(QWidget* parent);  // TForm_CFMBSAVE, "保存为处方模板"

}  // namespace templates
