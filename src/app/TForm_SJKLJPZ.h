#pragma once

#include <QDialog>

#include "app/Config.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolBar;
class QToolButton;

// The database connection settings dialog, "数据库连接配置": registers a SQL Server data
// source named after the database, switches the shared connection to it, tests it and,
// on success, saves the settings in the configuration file. Opened from the login window
// before anyone logs in.
class TForm_SJKLJPZ : public QDialog {
    Q_OBJECT
public:
    explicit TForm_SJKLJPZ(QWidget* parent = nullptr);

    QToolBar* AdvToolBar1 = nullptr;
    QToolButton* AdvTb1 = nullptr;   // "确定"
    QToolButton* AdvTb2 = nullptr;   // "退出"
    QToolButton* AdvTb3 = nullptr;   // "写Ini文件", hidden
    QComboBox* ComboBox1 = nullptr;  // "数据库类型": SQL Server or PostgreSQL
    QLineEdit* Edit1 = nullptr;      // database name, also the data source's name
    QLineEdit* Edit2 = nullptr;      // login
    QLineEdit* Edit3 = nullptr;      // password
    QLineEdit* Edit4 = nullptr;      // server; a double-click fills in this computer's name
    QLineEdit* Edit5 = nullptr;      // description, hidden
    QComboBox* ComboBox2 = nullptr;  // "是否使用外接菜单", hidden
    QComboBox* ComboBox3 = nullptr;  // "是否使用医嘱", hidden
    QCheckBox* CheckBox1 = nullptr;  // "启动时连接此数据库": this workstation starts on the server

    void FormCreate();
    void FormShow();
    void Edit4DblClick();
    void AdvTb1Click();
    void AdvTb2Click();
    void AdvTb3Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    app::ServerType serverType() const;
    bool registerDataSource(const QString& database, const QString& description, const QString& login,
                            const QString& server);
    bool m_shown = false;
};

extern TForm_SJKLJPZ* Form_SJKLJPZ;
