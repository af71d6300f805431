/*
 * Gives the user on the reference data window's current row of ADO_Xtwh a new password. When first
 * shown, the dialog fills in that row's name. On "确定" it reads the row's number and name again,
 * hashes the trimmed password and updates MZ_User inside a transaction on the shared connection.
 * The audit entry is written and the transaction committed only after the update reports a changed
 * row. Otherwise an info message is shown and the dialog stays open.
 */
#include "app/TForm_Szmm.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AuditLog.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "db/Transaction.h"
#include "platform/PasswordHash.h"
#include "refdata/TForm_NewXtwh.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/PasswordEdit.h"
#include "ui/ToolBar.h"

TForm_Szmm* Form_Szmm = nullptr;

namespace {

// Fixed client size applied in FormCreate, so the dialog cannot be resized.
const QSize kClientSize(308, 242);

// A column of the reference data window's current row, as it stands; empty when there is
// no such row.
QString currentUserValue(const QString& column) {
    // Each of these cases (no window, an inactive or empty data set, a missing column) returns an
    // empty string before fieldByName is reached.
    if (!Form_NewXtwh) return {};
    db::DataSet* set = Form_NewXtwh->ADO_Xtwh;
    if (!set->isActive() || set->isEmpty() || set->fieldIndex(column) < 0) return {};
    return set->fieldByName(column).asString();
}

}  // namespace

TForm_Szmm::TForm_Szmm(QWidget* parent) : QDialog(parent) {
    createControls();
    ui::guard([this] { FormCreate(); });
}

TForm_Szmm::~TForm_Szmm() {
    // Clears the global only while it still points here, so destroying an older instance leaves a
    // newer one's handle alone.
    if (Form_Szmm == this) Form_Szmm = nullptr;
}

void TForm_Szmm::createControls() {
    setObjectName(QStringLiteral("Form_Szmm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AdvToolBar1 = new QToolBar(this);
    AdvToolBar1->setObjectName(QStringLiteral("AdvToolBar1"));
    ui::ToolBar::setUp(AdvToolBar1);
    AdvToolBarButton1 = ui::ToolBar::addButton(AdvToolBar1, "AdvToolBarButton1", "确定", "dialog-ok");
    AdvToolBarButton3 = ui::ToolBar::addButton(AdvToolBar1, "AdvToolBarButton3", "退出", "application-exit");
    layout->addWidget(AdvToolBar1);

    auto* form = new QFormLayout;
    form->setContentsMargins(36, 28, 36, 16);
    form->setVerticalSpacing(16);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit2 = ui::passwordEdit(this, QStringLiteral("Edit2"));
    form->addRow(QStringLiteral("用户名"), Edit1);
    form->addRow(QStringLiteral("密码"), Edit2);
    layout->addLayout(form);
    layout->addStretch();

    connect(AdvToolBarButton1, &QToolButton::clicked, this,
            ui::guarded(this, &TForm_Szmm::AdvToolBarButton1Click));
    connect(AdvToolBarButton3, &QToolButton::clicked, this,
            ui::guarded(this, &TForm_Szmm::AdvToolBarButton3Click));
}

void TForm_Szmm::FormCreate() {
    setWindowTitle(QStringLiteral("设置密码"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientSize);
}

void TForm_Szmm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs on the first show of this instance only; a later show keeps whatever was
    // typed.
    if (m_shown) return;
    m_shown = true;
    ui::guard([this] { FormShow(); });
}

void TForm_Szmm::FormShow() {
    Edit2->clear();
    Edit2->setFocus();
    // The name is read once, on show. AdvToolBarButton1Click reads the row again, so what is
    // updated is the row current at the moment of the click.
    Edit1->setText(currentUserValue(QStringLiteral("用户名称")));
}

// The update matches the chosen row's number and name as they stand; success is told only
// when a row took the new password.
void TForm_Szmm::AdvToolBarButton1Click() {
    const QString id = currentUserValue(QStringLiteral("编号"));
    const QString name = currentUserValue(QStringLiteral("用户名称"));
    // The password is trimmed before hashing, so " abc " and "abc" store the same hash. Only the
    // hash reaches the SQL, and it is quoted by db::quote like the number and name.
    const QString sql = QStringLiteral("update MZ_User set PassWord=") +
                        db::quote(platform::PasswordHash::hash(Edit2->text().trimmed())) + QStringLiteral(" ") +
                        QStringLiteral(" where UserId=") + db::quote(id) + QStringLiteral(" and UserName=") +
                        db::quote(name) + QStringLiteral(" ");
    db::Transaction transaction(db::Connection::shared());
    // A result of zero, for example when no row was current and both id and name are empty,
    // returns before the audit entry and the commit.
    if (db::execute(sql) <= 0) {
        ui::showInfo(QStringLiteral("未找到该用户,密码没有修改！"));
        return;
    }
    app::AuditLog::write({QStringLiteral("设置密码"), QStringLiteral("MZ_User"), id + u'/' + name, {}, {}, {}, {}});
    transaction.commit();
    ui::showInfo(QStringLiteral("密码设置成功!"));
    accept();
}

void TForm_Szmm::AdvToolBarButton3Click() {
    reject();
}
