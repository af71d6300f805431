/*
 * Dialog that sets up the connection to the database server. On its first show it fills the fields
 * from the saved settings. OK first writes an ODBC data source named after the database, then
 * reopens the shared connection with the entered values and tests it with a query. Only when that
 * query returns rows are the settings saved and the dialog accepted. Exit rejects, the hidden save
 * button saves the fields as they stand, and a double-click on the server name puts in this
 * computer's host name.
 */
#include "app/TForm_SJKLJPZ.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Config.h"
#include "app/ConnectionSetup.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "platform/Error.h"
#include "platform/OdbcRegistry.h"
#include "ui/Application.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/PasswordEdit.h"
#include "ui/ToolBar.h"

TForm_SJKLJPZ* Form_SJKLJPZ = nullptr;

namespace {

// Code 01 means writing the list entry failed, code 02 means the test query returned no rows, and
// code 03 covers writing the values and any exception while connecting.
const QString kFailed01 = QStringLiteral("增加ODBC数据源失败 代码01！");
const QString kFailed02 = QStringLiteral("增加ODBC数据源失败 代码02！");
const QString kFailed03 = QStringLiteral("增加ODBC数据源失败  代码03！");

// Any driver whose name contains "tds", in any letter case, counts as FreeTDS.
bool isFreeTds(const QString& driver) {
    return driver.contains(u"tds", Qt::CaseInsensitive);
}

// The list order matters: index 1 means PostgreSQL and any other index means SQL Server, both here
// and in serverType and FormShow.
const QStringList kServerTypes = {QStringLiteral("SQL Server"), QStringLiteral("PostgreSQL")};

}  // namespace

TForm_SJKLJPZ::TForm_SJKLJPZ(QWidget* parent) : QDialog(parent) {
    FormCreate();
}

void TForm_SJKLJPZ::FormCreate() {
    setWindowTitle(QStringLiteral("数据库连接配置"));
    // A fixed dialog with only the close box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    createControls();
    // Taller than the dialog without the server type and the start box.
    setFixedSize(281, 345);
    // The dialog is centred over its parent, if it has one.
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
}

void TForm_SJKLJPZ::createControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    AdvToolBar1 = new QToolBar(this);
    ui::ToolBar::setUp(AdvToolBar1);
    AdvTb1 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb1", "确定", "emblem-ok");
    AdvTb2 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb2", "退出", "application-exit");
    AdvTb3 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb3", "写Ini文件", "document-save", false);
    layout->addWidget(AdvToolBar1);

    auto* panel = new QWidget(this);
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(24, 16, 24, 8);
    form->setVerticalSpacing(10);
    auto edit = [&](const char* name, const QString& label, bool visible = true) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(label, e);
        // Hidden rows keep their widgets: Edit5's text is still passed on as the data source's
        // description.
        form->setRowVisible(e, visible);
        return e;
    };
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(kServerTypes);
    form->addRow(QStringLiteral("数据库类型"), ComboBox1);
    Edit1 = edit("Edit1", QStringLiteral("数据库名"));
    Edit2 = edit("Edit2", QStringLiteral("登录ID"));
    Edit3 = ui::passwordEdit(panel, QStringLiteral("Edit3"));
    form->addRow(QStringLiteral("密码"), Edit3);
    Edit4 = edit("Edit4", QStringLiteral("服务器名"));
    // The filter passes on to Edit4DblClick a double-click on the server name.
    Edit4->installEventFilter(this);
    Edit5 = edit("Edit5", QStringLiteral("描述"), false);
    Edit5->setText(ui::productTitle());
    auto combo = [&](const char* name, const QString& label, const QStringList& items) {
        auto* c = new QComboBox(panel);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        form->addRow(label, c);
        // The combo rows are always hidden, but their values are still loaded in FormShow and
        // saved in AdvTb3Click.
        form->setRowVisible(c, false);
        return c;
    };
    ComboBox2 =
        combo("ComboBox2", QStringLiteral("是否使用外接菜单"), {QStringLiteral("是"), QStringLiteral("否")});
    ComboBox3 =
        combo("ComboBox3", QStringLiteral("是否使用医嘱"), {QStringLiteral("否"), QStringLiteral("是")});
    CheckBox1 = new QCheckBox(QStringLiteral("启动时连接此数据库"), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(
        QStringLiteral("选中后，本工作站每次启动都连接此服务器上的数据库，而不是本机的数据库文件"));
    form->addRow(QString(), CheckBox1);
    layout->addWidget(panel, 1);
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    layout->addWidget(status);

    connect(AdvTb1, &QToolButton::clicked, this, ui::guarded(this, &TForm_SJKLJPZ::AdvTb1Click));
    connect(AdvTb2, &QToolButton::clicked, this, ui::guarded(this, &TForm_SJKLJPZ::AdvTb2Click));
    connect(AdvTb3, &QToolButton::clicked, this, ui::guarded(this, &TForm_SJKLJPZ::AdvTb3Click));
}

void TForm_SJKLJPZ::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    ui::guard([this] { FormShow(); });
}

bool TForm_SJKLJPZ::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit4 && event->type() == QEvent::MouseButtonDblClick)
        ui::guard([this] { Edit4DblClick(); });
    // The double-click is not consumed, so the line edit still handles it after its text has been
    // replaced.
    return QDialog::eventFilter(watched, event);
}

void TForm_SJKLJPZ::FormShow() {
    const app::ServerSettings settings = app::Config::load();
    Edit1->setText(settings.database);
    Edit2->setText(settings.userName);
    Edit3->setText(settings.password);
    Edit4->setText(settings.serverName);
    // setCurrentText only picks an existing item, and both values are in the list.
    ComboBox2->setCurrentText(settings.externalMenu ? QStringLiteral("是") : QStringLiteral("否"));
    ComboBox3->setCurrentText(settings.useYz ? QStringLiteral("是") : QStringLiteral("否"));
    ComboBox1->setCurrentIndex(settings.type == app::ServerType::PostgreSQL ? 1 : 0);
    CheckBox1->setChecked(settings.startOnServer);
}

app::ServerType TForm_SJKLJPZ::serverType() const {
    return ComboBox1->currentIndex() == 1 ? app::ServerType::PostgreSQL : app::ServerType::SqlServer;
}

void TForm_SJKLJPZ::Edit4DblClick() {
    Edit4->setText(QHostInfo::localHostName());
}

// Writes the data source named after the database: the list entry, then its values in
// the order a workstation's ODBC tools show them. FreeTDS also needs its character set
// and protocol version; a "host,port" server name gives the port separately. A failure
// while writing the values is code 03, as any failure after the list entry.
bool TForm_SJKLJPZ::registerDataSource(const QString& database, const QString& description,
                                       const QString& login, const QString& server) {
    try {
        const bool postgres = serverType() == app::ServerType::PostgreSQL;
        // The list entry names the driver for PostgreSQL and the text "SQL Server" otherwise,
        // while the Driver value below comes from serverDriver for both types.
        platform::OdbcRegistry::setValue(
            QStringLiteral("ODBC Data Sources"), database,
            postgres ? app::serverDriver(serverType()) : QStringLiteral("SQL Server"));
    } catch (const platform::Error&) {
        ui::showInfo(kFailed01);
        return false;
    }
    const QString driver = app::serverDriver(serverType());
    // For example, "srv,5000" gives host "srv" and port "5000". With no comma the host is the
    // whole text and the port is empty. The Server value always keeps the full text.
    const QString host = server.section(u',', 0, 0).trimmed();
    const QString port = server.section(u',', 1, 1).trimmed();
    platform::OdbcRegistry::Pairs pairs = {{QStringLiteral("Database"), database},
                                           {QStringLiteral("Description"), description},
                                           {QStringLiteral("Driver"), driver},
                                           {QStringLiteral("LastUser"), login},
                                           {QStringLiteral("Server"), server}};
    if (!port.isEmpty()) pairs.append({QStringLiteral("Port"), port});
    if (isFreeTds(driver)) {
        pairs.append({QStringLiteral("ClientCharset"), QStringLiteral("UTF-8")});
        pairs.append({QStringLiteral("TDS_Version"), QStringLiteral("7.4")});
    } else {
        // PostgreSQL's driver reads the host under its own key, and writes a log file of
        // every connection unless told not to.
        pairs.append({QStringLiteral("Servername"), host});
        pairs.append({QStringLiteral("CommLog"), QStringLiteral("0")});
        pairs.append({QStringLiteral("Debug"), QStringLiteral("0")});
    }
    try {
        platform::OdbcRegistry::writeDataSource(database, pairs);
    } catch (const platform::Error&) {
        ui::showInfo(kFailed03);
        return false;
    }
    return true;
}

void TForm_SJKLJPZ::AdvTb1Click() {
    const QString database = Edit1->text().trimmed();
    const QString description = Edit5->text().trimmed();
    const QString login = Edit2->text().trimmed();
    const QString password = Edit3->text().trimmed();
    const QString server = Edit4->text();
    if (database.isEmpty()) {
        ui::showInfo(QStringLiteral("请输入数据库名"));
        Edit1->setFocus();
        return;
    }
    // registerDataSource has already shown its own message when it fails.
    if (!registerDataSource(database, description, login, server)) return;
    try {
        db::Connection& connection = db::Connection::shared();
        // The shared connection is closed before its connection string changes, so the next query
        // opens it with the new values.
        connection.close();
        connection.setConnectionString(app::sqlServerConnectionString(password, login, database));
        // An empty result counts as a failed connection, even though no exception was thrown.
        if (db::openQuery(QStringLiteral("select * from sysfiles"))->isEmpty()) {
            ui::showInfo(kFailed02);
            return;
        }
        ui::showInfo(QStringLiteral("已成功创建新的ODBC数据源！"));
        // The settings are saved only after the test query succeeded, and then the dialog is
        // accepted.
        AdvTb3Click();
        accept();
    } catch (const std::exception&) {
        // The error's own text is not shown here; the dialog stays for another try.
        ui::showInfo(kFailed03);
    }
}

void TForm_SJKLJPZ::AdvTb2Click() {
    reject();
}

// The fields are saved as they stand, untrimmed. The alias and the database name both come from
// Edit1, and each combo box becomes true only when it shows "是".
void TForm_SJKLJPZ::AdvTb3Click() {
    app::ServerSettings settings;
    settings.alias = Edit1->text();
    settings.database = Edit1->text();
    settings.userName = Edit2->text();
    settings.password = Edit3->text();
    settings.serverName = Edit4->text();
    settings.externalMenu = ComboBox2->currentText() == u"是";
    settings.useYz = ComboBox3->currentText() == u"是";
    settings.type = serverType();
    settings.startOnServer = CheckBox1->isChecked();
    app::Config::save(settings);
}
