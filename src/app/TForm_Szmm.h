#pragma once

#include <QDialog>

class QLineEdit;
class QToolBar;
class QToolButton;

// "设置密码": an administrator gives the user chosen in the reference data window's user
// list a new password. The user is the current row of that window's data set ADO_Xtwh.
class TForm_Szmm : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Szmm(QWidget* parent = nullptr);
    ~TForm_Szmm() override;

    QToolBar* AdvToolBar1 = nullptr;
    QToolButton* AdvToolBarButton1 = nullptr;  // "确定"
    QToolButton* AdvToolBarButton3 = nullptr;  // "退出"
    QLineEdit* Edit1 = nullptr;                // "用户名": the chosen user, read-only
    QLineEdit* Edit2 = nullptr;                // "密码": the new password

    void FormCreate();
    void FormShow();
    void AdvToolBarButton1Click();
    void AdvToolBarButton3Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();

    bool m_shown = false;
};

extern TForm_Szmm* Form_Szmm;
