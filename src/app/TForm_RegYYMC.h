#pragma once

#include <QDialog>

class QLineEdit;
class QToolBar;
class QToolButton;

// "注册医院名称": sets the hospital name printed at the head of every prescription.
class TForm_RegYYMC : public QDialog {
    Q_OBJECT
public:
    explicit TForm_RegYYMC(QWidget* parent = nullptr);

    QToolBar* AdvToolBar1 = nullptr;
    QToolButton* ADVTB1 = nullptr;  // "保存"
    QToolButton* ADVTB5 = nullptr;  // "退出"
    QLineEdit* Edit1 = nullptr;     // the hospital name

    void FormCreate();
    void FormShow();
    void ADVTB1Click();
    void ADVTB5Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_shown = false;
};

extern TForm_RegYYMC* Form_RegYYMC;
