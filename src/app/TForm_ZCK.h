#pragma once

#include <QDialog>

class QAction;
class QCloseEvent;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace ui {
class ArtworkView;
}

// The main window, the doctor's desk after the login: a menu bar and a tool bar from which
// every working window is opened, over a painted desk scene. Shown modally and maximised
// by the login window; "退出" ends the program.
class TForm_ZCK : public QDialog {
    Q_OBJECT
public:
    explicit TForm_ZCK(QWidget* parent = nullptr);
    ~TForm_ZCK() override;

    QMenuBar* AdvMainMenu1 = nullptr;
    QMenu* N1 = nullptr;  // "日常业务"
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    QMenu* N4 = nullptr;  // "系统维护"
    QAction* N5 = nullptr;
    QAction* N14 = nullptr;  // "修改密码"
    QAction* N8 = nullptr;
    QAction* N10 = nullptr;
    QAction* N11 = nullptr;
    QAction* N12 = nullptr;
    QAction* N6 = nullptr;
    QAction* N13 = nullptr;
    QMenu* N7 = nullptr;  // "帮助"
    QAction* N9 = nullptr;

    QWidget* AdvDockPanel1 = nullptr;
    QToolBar* AdvToolBar1 = nullptr;
    QToolButton* ADVTB1 = nullptr;
    QToolButton* ADVTB2 = nullptr;
    QToolButton* ADVTB3 = nullptr;
    QToolButton* ADVTB99 = nullptr;
    QWidget* Panel1 = nullptr;
    ui::ArtworkView* Image1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    void FormCreate();
    void FormClose(QCloseEvent* event);
    void N2Click();
    void N3Click();
    void N5Click();
    void N6Click();
    void N8Click();
    void N9Click();
    void N13Click();
    void N14Click();
    void ADVTB1Click();
    void ADVTB99Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createMenu();
    void createToolBar();
    void createDesk();
    void connectHandlers();
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption);
};

extern TForm_ZCK* Form_ZCK;
