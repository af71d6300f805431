#include "ui/PasswordEdit.h"

#include <QLineEdit>

namespace ui {

QLineEdit* passwordEdit(QWidget* parent, const QString& objectName) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setEchoMode(QLineEdit::Password);
    // The style's own mask character is a dot; the windows show "*".
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return edit;
}

}  // namespace ui
