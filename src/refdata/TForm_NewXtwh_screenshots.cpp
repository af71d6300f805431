// Pictures of the reference data window and the password dialogs for `mzcf --screenshots`.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTreeWidget>
#include <memory>

#include "app/TForm_LongIn.h"
#include "app/TForm_Szmm.h"
#include "app/TForm_Xgmm.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "refdata/TForm_NewXtwh.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Screenshot.h"

namespace {

// Finds the first node with exactly this caption at any depth, makes it current and runs the click
// handler as a click would; with no such node the window is left as it is.
void chooseNode(TForm_NewXtwh& window, const QString& caption) {
    const QList<QTreeWidgetItem*> items =
        window.TreeView1->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    if (items.isEmpty()) return;
    window.TreeView1->setCurrentItem(items.constFirst());
    window.TreeView1Click();
}

// A login window with a doctor of the database logged in, when none is there yet; the
// shared connection is left pointing where it pointed.
std::unique_ptr<TForm_LongIn> loginForPictures() {
    // With a login window already open, nothing is built, and the null pointer returned destroys
    // nothing when it goes.
    if (Form_LongIn) return nullptr;
    // The string is read before the login window is built and set back right after, so whatever
    // its construction does to the shared connection is undone.
    const QString connection = db::Connection::shared().connectionString();
    auto login = std::make_unique<TForm_LongIn>();
    db::Connection::shared().setConnectionString(connection);
    ui::guard([&] {
        const auto doctor =
            db::openQuery(QStringLiteral("SELECT UserName,MedOffice FROM MZ_User where DocNurseType='医生' "
                                         "and UseFlag='启用' order by UserId"));
        // The first enabled doctor by UserId is used; with none, both boxes stay blank.
        doctor->first();
        if (doctor->isEmpty()) return;
        login->ComboBox1->addItem(doctor->fieldByName(QStringLiteral("MedOffice")).asString());
        login->ComboBox1->setCurrentIndex(0);
        login->ComboBox2->setEditText(doctor->fieldByName(QStringLiteral("UserName")).asString());
    });
    return login;
}

void saveWindow(QWidget* window, const QString& dir, const QString& name) {
    ui::saveScreenshot(window, QDir(dir).filePath(name + QStringLiteral(".png")));
}

}  // namespace

void refdataScreenshots(const QString& dir) {
    // Kept until the function returns, so the login window outlives every picture taken below.
    const std::unique_ptr<TForm_LongIn> login = loginForPictures();

    // The global is pointed at this local window while the pictures are taken, so code reaching
    // the window through Form_NewXtwh finds this one, and it is set back at the end.
    TForm_NewXtwh* const opener = Form_NewXtwh;
    TForm_NewXtwh window;
    Form_NewXtwh = &window;
    window.show();
    chooseNode(window, QStringLiteral("药品"));
    saveWindow(&window, dir, QStringLiteral("TForm_NewXtwh"));

    // The set-password dialog acts on a user chosen in the user list.
    chooseNode(window, QStringLiteral("操作员"));
    // Only with rows read: the first user's cell 0 is clicked so the password dialogs have a user
    // to act on.
    if (window.ADO_Xtwh->isActive() && !window.ADO_Xtwh->isEmpty()) {
        window.ADO_Xtwh->first();
        window.DBGridEh1CellClick(0);
    }
    {
        TForm_Szmm dialog(&window);
        // The global is cleared before the dialog leaves its scope, so it never points at a
        // destroyed dialog.
        Form_Szmm = &dialog;
        dialog.show();
        // Sample text so the picture shows a filled box.
        dialog.Edit2->setText(QStringLiteral("123456"));
        saveWindow(&dialog, dir, QStringLiteral("TForm_Szmm"));
        Form_Szmm = nullptr;
    }
    {
        TForm_Xgmm dialog(&window);
        Form_Xgmm = &dialog;
        dialog.show();
        dialog.Edit2->setText(QStringLiteral("123"));
        saveWindow(&dialog, dir, QStringLiteral("TForm_Xgmm"));
        Form_Xgmm = nullptr;
    }
    chooseNode(window, QStringLiteral("操作日志"));
    saveWindow(&window, dir, QStringLiteral("TForm_NewXtwh_auditlog"));
    window.close();
    Form_NewXtwh = opener;
}
