#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

// The window a workstation opens with when it has no database yet (no database file, and
// no server to start on): "新建诊所" makes an empty clinic with its hospital name, a first
// department and a doctor who can log in at once; "演示数据" the demonstration clinic;
// "连接服务器" the connection settings dialog, for a workstation of a clinic whose database
// is on a shared server. The database is made by mzcf-initdb, in one transaction: a failure
// is shown and leaves no file behind.
class FirstRunWindow : public QDialog {
    Q_OBJECT
public:
    explicit FirstRunWindow(QWidget* parent = nullptr);

    // Whether this workstation needs the window: it starts on no server and has no database file.
    static bool needed();

    QLineEdit* hospitalEdit = nullptr;
    QLineEdit* departmentEdit = nullptr;
    QLineEdit* doctorEdit = nullptr;
    QLineEdit* passwordEdit = nullptr;
    QLineEdit* confirmEdit = nullptr;
    QPushButton* newClinicButton = nullptr;  // "新建诊所"
    QPushButton* demoButton = nullptr;       // "演示数据"
    QPushButton* serverButton = nullptr;     // "连接服务器"

    void newClinic();
    void demoClinic();
    void connectServer();

private:
    QWidget* createClinicForm();
    // Runs mzcf-initdb with these arguments (the doctor's password on its standard input);
    // true when the database was made, else the tool's message is shown.
    bool runInitDb(const QStringList& arguments, const QString& password = {});
};

}  // namespace app
