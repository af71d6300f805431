/*
 * Reads the department and user name from the two combo boxes of the global login window when it
 * exists; otherwise both are empty strings.
 */
#include "app/LoggedInUser.h"

#include <QComboBox>

#include "app/TForm_LongIn.h"

namespace app {

QString loggedInDepartment() {
    return Form_LongIn ? Form_LongIn->ComboBox1->currentText() : QString();
}

QString loggedInUserName() {
    return Form_LongIn ? Form_LongIn->ComboBox2->currentText() : QString();
}

}  // namespace app
