#pragma once

#include <QChar>
#include <QDialog>

class QLineEdit;
class QToolBar;
class QToolButton;

// "修改密码": the logged-in doctor changes his own password after typing the old one. The
// doctor and his department are read from the login window's two boxes.
class TForm_Xgmm : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Xgmm(QWidget* parent = nullptr);
    ~TForm_Xgmm() override;

    QToolBar* AdvToolBar1 = nullptr;
    QToolButton* AdvToolBarButton1 = nullptr;  // "确定"
    QToolButton* AdvToolBarButton3 = nullptr;  // "退出"
    QLineEdit* Edit1 = nullptr;                // "用户名称": the logged-in doctor, read-only
    QLineEdit* Edit5 = nullptr;                // "用户科室": the logged-in department, read-only
    QLineEdit* Edit2 = nullptr;                // "原密码"
    QLineEdit* Edit3 = nullptr;                // "新密码"
    QLineEdit* Edit4 = nullptr;                // "效验密码": the new password again

    void FormCreate();
    void FormShow();
    // Key handlers: a key set to a null QChar has been consumed.
    void Edit2KeyPress(QChar& key);
    void Edit3KeyPress(QChar& key);
    void AdvToolBarButton1Click();
    void AdvToolBarButton3Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void clearPasswords();

    bool m_shown = false;
};

extern TForm_Xgmm* Form_Xgmm;
