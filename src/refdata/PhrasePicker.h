#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

class QEvent;
class QLineEdit;
class QToolBar;
class QToolButton;
class TForm_CFLR;

namespace db {
class DataSet;
class DataSource;
}  // namespace db

namespace ui {
class DataGrid;
}  // namespace ui

namespace refdata {

// What sets one stored-phrase list apart from another: its window, its table and the
// prescription header box a pick fills.
struct PhraseList {
    QString caption;
    QSize size;
    QString dataSetName;  // object name of the list's query
    QString sql;          // reads the whole table
    QString textField;    // the phrase itself
    QString textTitle;
    int codeWidth = 0;
    int pinyinWidth = 0;
    int textWidth = 0;
    QLineEdit* TForm_CFLR::*target = nullptr;  // the header box of Form_CFLR a pick replaces
};

// A list of stored phrases (common diagnoses, common addresses) that fills one box of the
// prescription header: the doctor narrows the list by typing code, pinyin code or any part
// of the phrase, picks a row with a double click, Enter in the grid or "确定", and the
// phrase replaces the box's text. The same window maintains the list: rows are added,
// removed and edited in the grid and held until "保存" writes them in one batch.
class PhrasePicker : public QDialog {
    Q_OBJECT
public:
    PhrasePicker(const PhraseList& list, QWidget* parent);

    QToolBar* AdvToolBar1 = nullptr;
    QToolButton* ADVTB21 = nullptr;  // "确定"
    QToolButton* ADVTB1 = nullptr;   // "增加"
    QToolButton* ADVTB2 = nullptr;   // "删除"
    QToolButton* ADVTB3 = nullptr;   // "取消"
    QToolButton* ADVTB7 = nullptr;   // "保存"
    QToolButton* ADVTB4 = nullptr;   // "使用模板", hidden
    QToolButton* ASVTB22 = nullptr;  // "全清", hidden
    QToolButton* ADVTB6 = nullptr;   // "浏览", hidden: loads the list
    QToolButton* ADVTB5 = nullptr;   // "退出"
    QLineEdit* Edit1 = nullptr;      // 检索
    ui::DataGrid* DBGridEh1 = nullptr;
    db::DataSource* DataSource1 = nullptr;

    void FormCreate();
    void FormShow();
    void ADVTB6Click();  // 浏览
    void Edit1Change();
    void Edit1KeyDown(int& key);
    void DBGridEh1DblClick();
    void DBGridEh1KeyPress(QChar& key);  // a key set to a null QChar has been consumed
    void ADVTB21Click();                 // 确定
    void ADVTB1Click();                  // 增加
    void ADVTB2Click();                  // 删除
    void ADVTB3Click();                  // 取消
    void ADVTB7Click();                  // 保存
    void ADVTB5Click();                  // 退出

    // The list's query (ADO_MZZD, ADO_DZDM).
    db::DataSet* list() const { return m_set; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createToolBar();
    QWidget* createSearchBar();
    void createGrid();
    void connectHandlers();
    void pick();
    void finishCellEdit();

    PhraseList m_list;
    db::DataSet* m_set = nullptr;
    bool m_shown = false;
};

}  // namespace refdata
