/*
 * Dialog for registering the hospital's name. The first time it is shown, it reads HisName from
 * the first row of MZ_Register into the line edit. Save writes the trimmed, quoted text into
 * MZ_Register, inserting a row when the update changed none, then reports success. Exit closes the
 * dialog with reject.
 */
#include "app/TForm_RegYYMC.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/Query.h"
#include "db/Quote.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/ToolBar.h"

TForm_RegYYMC* Form_RegYYMC = nullptr;

TForm_RegYYMC::TForm_RegYYMC(QWidget* parent) : QDialog(parent) {
    FormCreate();
}

void TForm_RegYYMC::FormCreate() {
    setWindowTitle(QStringLiteral("注册医院名称"));
    // A fixed-size dialog whose title bar has only the close box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AdvToolBar1 = new QToolBar(this);
    ui::ToolBar::setUp(AdvToolBar1);
    ADVTB1 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB1", "保存", "document-save");
    AdvToolBar1->addSeparator();
    ADVTB5 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB5", "退出", "application-exit");
    layout->addWidget(AdvToolBar1);

    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(24, 40, 24, 24);
    row->addWidget(new QLabel(QStringLiteral("注册医院名称："), panel));
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(289);
    row->addWidget(Edit1);
    row->addStretch();
    layout->addWidget(panel);
    layout->addStretch();
    setFixedSize(470, 447);

    connect(ADVTB1, &QToolButton::clicked, this, ui::guarded(this, &TForm_RegYYMC::ADVTB1Click));
    connect(ADVTB5, &QToolButton::clicked, this, ui::guarded(this, &TForm_RegYYMC::ADVTB5Click));
}

void TForm_RegYYMC::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // m_shown makes sure the stored name is loaded only the first time the dialog appears, so
    // later shows keep whatever is in the box.
    if (m_shown) return;
    m_shown = true;
    ui::guard([this] { FormShow(); });
}

void TForm_RegYYMC::FormShow() {
    Edit1->clear();
    auto set = db::openQuery(QStringLiteral("SELECT * FROM  MZ_Register   "));
    // An empty table leaves the box blank; otherwise only the first row's name is shown.
    if (!set->isEmpty()) Edit1->setText(set->fieldByName(QStringLiteral("HisName")).asString().trimmed());
}

void TForm_RegYYMC::ADVTB1Click() {
    const QString name = db::quote(Edit1->text().trimmed());
    // A database delivered without its one site row gets it now, so that the name the
    // message reports as registered is really stored.
    if (db::execute(QStringLiteral("update MZ_Register set HisName=") + name + u' ') == 0)
        db::execute(QStringLiteral("INSERT INTO MZ_Register (HisName) VALUES (") + name + u')');
    ui::showInfo(QStringLiteral("医院名称注册成功！"));
}

void TForm_RegYYMC::ADVTB5Click() {
    reject();
}
