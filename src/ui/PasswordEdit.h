#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace ui {

// A one-line edit for a password: every character shown as "*".
QLineEdit* passwordEdit(QWidget* parent, const QString& objectName);

}  // namespace ui
