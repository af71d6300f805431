#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;

namespace db {
class DataSet;
class DataSource;
}  // namespace db

namespace ui {
class DataGrid;
class MaskEdit;
}  // namespace ui

// "患者信息": the patients of the prescriptions saved within a date range (the last seven
// days when it opens), narrowed by name, address or telephone as the doctor types. The
// chosen row's name, sex, age, weight, address, telephone and diagnosis are copied into the
// header of the prescription being written.
class TForm_HZXXCX : public QDialog {
    Q_OBJECT
public:
    explicit TForm_HZXXCX(QWidget* parent = nullptr);

    QToolBar* AdvToolBar1 = nullptr;
    QToolButton* ADVTB21 = nullptr;     // "确定"
    QToolButton* ADVTB4 = nullptr;      // "选择", no action
    QToolButton* ADVTB6 = nullptr;      // "浏览", hidden: reads the rows of the range
    QToolButton* ASVTB22 = nullptr;     // "全清", hidden
    QToolButton* ADVTB1 = nullptr;      // "增加", hidden
    QToolButton* ADVTB2 = nullptr;      // "删除", hidden
    QToolButton* ADVTB3 = nullptr;      // "取消", hidden
    QToolButton* ADVTB7 = nullptr;      // "保存", hidden
    QToolButton* ADVTB5 = nullptr;      // "退出"
    QLineEdit* Edit1 = nullptr;         // 检索
    ui::MaskEdit* MaskEdit1 = nullptr;  // 起始日期
    ui::MaskEdit* MaskEdit2 = nullptr;  // 终止日期
    QPushButton* BitBtn1 = nullptr;     // "查询"
    ui::DataGrid* DBGridEh1 = nullptr;
    db::DataSet* ADO_HZXXCX = nullptr;
    db::DataSource* DataSource1 = nullptr;

    void FormCreate();
    void FormShow();
    void ADVTB6Click();   // 浏览
    void BitBtn1Click();  // 查询
    void Edit1Change();
    void DBGridEh1DblClick();
    void ADVTB21Click();  // 确定
    void ADVTB5Click();   // 退出

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createToolBar();
    QWidget* createSearchBar();
    void createGrid();
    void connectHandlers();
    void copyPatient();

    bool m_shown = false;
};

extern TForm_HZXXCX* Form_HZXXCX;
