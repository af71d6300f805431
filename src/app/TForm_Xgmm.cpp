/*
 * Lets the logged-in user change his own password. The name and department come from
 * app::loggedInUserName and app::loggedInDepartment when the dialog is first shown, and Enter in
 * the old and new password boxes moves focus down the form. On "确定" the stored hash for that name
 * and department is checked against the old password, and the new password must equal its
 * repetition. Then every MZ_User row with that name and department gets the new hash, inside a
 * transaction that is committed only after a row changed and the audit entry was written.
 */
#include "app/TForm_Xgmm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AuditLog.h"
#include "app/LoggedInUser.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "db/Transaction.h"
#include "platform/PasswordHash.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/PasswordEdit.h"
#include "ui/ToolBar.h"

TForm_Xgmm* Form_Xgmm = nullptr;

namespace {

// Fixed client size set in FormCreate.
const QSize kClientSize(361, 288);

}  // namespace

TForm_Xgmm::TForm_Xgmm(QWidget* parent) : QDialog(parent) {
    createControls();
    ui::guard([this] { FormCreate(); });
}

TForm_Xgmm::~TForm_Xgmm() {
    // Clears the global only while it still points here, so an older instance's destruction leaves
    // a newer handle alone.
    if (Form_Xgmm == this) Form_Xgmm = nullptr;
}

void TForm_Xgmm::createControls() {
    setObjectName(QStringLiteral("Form_Xgmm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AdvToolBar1 = new QToolBar(this);
    AdvToolBar1->setObjectName(QStringLiteral("AdvToolBar1"));
    ui::ToolBar::setUp(AdvToolBar1);
    AdvToolBarButton1 = ui::ToolBar::addButton(AdvToolBar1, "AdvToolBarButton1", "确定", "dialog-ok");
    AdvToolBarButton3 = ui::ToolBar::addButton(AdvToolBar1, "AdvToolBarButton3", "退出", "application-exit");
    layout->addWidget(AdvToolBar1);

    auto* form = new QFormLayout;
    form->setContentsMargins(40, 20, 40, 16);
    form->setVerticalSpacing(12);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit5 = new QLineEdit(this);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit5->setReadOnly(true);
    Edit2 = ui::passwordEdit(this, QStringLiteral("Edit2"));
    Edit3 = ui::passwordEdit(this, QStringLiteral("Edit3"));
    Edit4 = ui::passwordEdit(this, QStringLiteral("Edit4"));
    form->addRow(QStringLiteral("用户名称"), Edit1);
    form->addRow(QStringLiteral("用户科室"), Edit5);
    form->addRow(QStringLiteral("原密码"), Edit2);
    form->addRow(QStringLiteral("新密码"), Edit3);
    form->addRow(QStringLiteral("效验密码"), Edit4);
    layout->addLayout(form);
    layout->addStretch();
    // Tab runs old, new, repeat in that order, the same path the Enter handlers take.
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit4);

    connect(AdvToolBarButton1, &QToolButton::clicked, this,
            ui::guarded(this, &TForm_Xgmm::AdvToolBarButton1Click));
    connect(AdvToolBarButton3, &QToolButton::clicked, this,
            ui::guarded(this, &TForm_Xgmm::AdvToolBarButton3Click));
    // Enter in Edit2 is passed as a carriage return to Edit2KeyPress, which moves focus to Edit3.
    // The consumed key is dropped with the local copy. Edit4 has no Enter handler.
    connect(Edit2, &QLineEdit::returnPressed, this, ui::guarded([this] {
                QChar key(u'\r');
                Edit2KeyPress(key);
            }));
    connect(Edit3, &QLineEdit::returnPressed, this, ui::guarded([this] {
                QChar key(u'\r');
                Edit3KeyPress(key);
            }));
}

void TForm_Xgmm::FormCreate() {
    setWindowTitle(QStringLiteral("修改密码"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientSize);
}

void TForm_Xgmm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs on the first show of this instance only.
    if (m_shown) return;
    m_shown = true;
    ui::guard([this] { FormShow(); });
}

void TForm_Xgmm::FormShow() {
    Edit1->setText(app::loggedInUserName());
    Edit5->setText(app::loggedInDepartment());
    // The dialog opens with all three password boxes empty and the cursor in the old one.
    clearPasswords();
    Edit2->setFocus();
}

void TForm_Xgmm::Edit2KeyPress(QChar& key) {
    if (key != u'\r') return;
    // Nulling the key marks it consumed for a caller that passes a real key event.
    key = QChar();
    Edit3->setFocus();
}

void TForm_Xgmm::Edit3KeyPress(QChar& key) {
    if (key != u'\r') return;
    key = QChar();
    Edit4->setFocus();
}

void TForm_Xgmm::clearPasswords() {
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
}

// The old password must match the stored one, the new one its repetition; the update is
// told a success only when it changed the doctor's row.
void TForm_Xgmm::AdvToolBarButton1Click() {
    // The user is looked up by name and department, not by UserId; the update below matches the
    // same two columns.
    const auto user = db::openQuery(
        QStringLiteral("SELECT UserId,UserName,Headship,Distinction,PassWord,MedOffice FROM  MZ_User where "
                       "UserName=") +
        db::quote(Edit1->text()) + QStringLiteral(" and MedOffice=") + db::quote(Edit5->text()) +
        QStringLiteral(" "));
    user->first();
    // With no matching row, an empty string is passed to verify as the stored hash.
    const QString stored = user->isEmpty() ? QString() : user->fieldByName(QStringLiteral("PassWord")).asString();
    if (!platform::PasswordHash::verify(stored, Edit2->text().trimmed())) {
        ui::showInfo(QStringLiteral("原密码不正确,请重新录入！"));
        // On either failure all three boxes are emptied, so the user retypes the old password as
        // well.
        clearPasswords();
        Edit2->setFocus();
        return;
    }
    // Both sides are trimmed, so "abc " and "abc" count as the same password; the trimmed text is
    // also what gets hashed.
    if (Edit3->text().trimmed() != Edit4->text().trimmed()) {
        ui::showInfo(QStringLiteral("新密码与效验密码不一致,请重新录入！"));
        clearPasswords();
        Edit2->setFocus();
        return;
    }
    db::Transaction transaction(db::Connection::shared());
    const int changed =
        db::execute(QStringLiteral("update MZ_User set PassWord=") +
                    db::quote(platform::PasswordHash::hash(Edit3->text().trimmed())) +
                    QStringLiteral(" ") + QStringLiteral(" where UserName=") + db::quote(Edit1->text()) +
                    QStringLiteral(" and MedOffice=") + db::quote(Edit5->text()) + QStringLiteral(" "));
    // Zero changed rows returns before the audit entry and the commit.
    if (changed <= 0) {
        ui::showInfo(QStringLiteral("未找到该用户,密码没有修改！"));
        return;
    }
    // The audit key is the department, a slash, then the name, matching the two columns the update
    // used.
    app::AuditLog::write({QStringLiteral("修改密码"), QStringLiteral("MZ_User"), Edit5->text() + u'/' + Edit1->text(),
                          {}, {}, {}, {}});
    transaction.commit();
    ui::showInfo(QStringLiteral("密码修改成功！"));
    accept();
}

void TForm_Xgmm::AdvToolBarButton3Click() {
    reject();
}
