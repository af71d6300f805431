#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace db {
class DataSet;
class DataSource;
}  // namespace db

namespace ui {
class DataGrid;
}

// "保存为处方模板": the lines selected in the prescription window's line grid become a new
// prescription template, one MZ_CFMB row per line under one template number.
class TForm_CFMBSAVE : public QDialog {
    Q_OBJECT
public:
    explicit TForm_CFMBSAVE(QWidget* parent = nullptr);

    // ---- tool bar ----
    QToolBar* AdvToolBar1 = nullptr;
    QToolButton* AdvTB1 = nullptr;  // "保存"
    QToolButton* AdvTB2 = nullptr;  // "退出"
    QToolButton* AdvTB3 = nullptr;  // "显示", hidden: fills the window
    QToolButton* AdvTB4 = nullptr;  // "取消"
    QToolButton* AdvTB5 = nullptr;  // "删除"

    // ---- template header ----
    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;      // name
    QLineEdit* Edit2 = nullptr;      // pinyin code
    QLineEdit* Edit3 = nullptr;      // custom code
    QComboBox* ComboBox1 = nullptr;  // owner: department, user name or "全院"

    // ---- lines, held in batch mode until 保存 ----
    ui::DataGrid* DBGridEh1 = nullptr;
    db::DataSet* ADO_YZMB = nullptr;
    db::DataSource* DataSource1 = nullptr;

    void FormCreate();
    void FormShow();
    void AdvTB1Click();  // 保存
    void AdvTB2Click();  // 退出
    void AdvTB3Click();  // 显示
    void AdvTB4Click();  // 取消
    void AdvTB5Click();  // 删除

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createToolBar();
    void createPanel();
    void createLineGrid();
    void connectHandlers();
    void centreOnScreen();

    void fillOwners();
    void copySelectedLines();
    void storeTemplate(const QDateTime& time);
    void stamp(const QString& number);
    QList<qlonglong> ownKeys();

    bool m_shown = false;
};

extern TForm_CFMBSAVE* Form_CFMBSAVE;
