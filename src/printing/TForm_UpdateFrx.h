#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QToolButton;

namespace db {
class DataSet;
class DataSource;
}
namespace ui {
class DataGrid;
}

// "推送报表文件": the report templates stored in the database. Replaces a stored template
// with a report file from disk (only one that parses as a template), puts the form shipped
// with the program back, writes one back to a local file, opens the report designer and
// sets the whole-hospital update flag.
class TForm_UpdateFrx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_UpdateFrx(QWidget* parent = nullptr);

    QToolBar* AdvToolBar1 = nullptr;
    QToolButton* AdvTb1 = nullptr;  // "打开"
    QToolButton* AdvTb2 = nullptr;  // "保存"
    QToolButton* AdvTb7 = nullptr;  // "恢复默认格式"
    QToolButton* AdvTB4 = nullptr;  // "设计"
    QToolButton* ADVTB5 = nullptr;  // "打开更新"
    QToolButton* ADVTB6 = nullptr;  // "关闭更新"
    QToolButton* AdvTb3 = nullptr;  // "退出"
    QLineEdit* Edit1 = nullptr;     // the chosen file
    QLabel* Label3 = nullptr;       // the chosen template's name
    QGroupBox* GroupBox1 = nullptr; // "选择程序"
    ui::DataGrid* DBGridEh1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;          // "本地保存"
    QLineEdit* Edit2 = nullptr;     // chosen XH, hidden
    QLineEdit* Edit3 = nullptr;     // chosen FrxName, hidden
    QPlainTextEdit* Memo1 = nullptr;  // the encoded template, hidden
    db::DataSet* ADOQuery1 = nullptr;
    db::DataSource* DataSource1 = nullptr;

    void FormShow();
    void DBGridEh1CellClick();
    void AdvTb1Click();
    void AdvTb2Click();
    void AdvTb7Click();
    void AdvTB4Click();
    void ADVTB5Click();
    void ADVTB6Click();
    void AdvTb3Click();
    void N1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void refreshList();
    void setUpdateFlag(const QString& flag);
    // The chosen file's bytes; false (after saying what is wrong) when they do not parse.
    bool readTemplateFile(QByteArray& bytes);
    bool parsesAsTemplate(const QByteArray& bytes);
    bool confirmAndStore(const QByteArray& bytes);
    // Stores the bytes in the chosen row with its audit row (`action`); the number of rows
    // changed.
    int storeTemplate(const QByteArray& bytes, const QString& action);
    // A file chosen in a file dialog shown through ui::execModal; empty when cancelled.
    QString chooseFile(bool forSaving, const QString& filter, const QString& proposed);

    bool m_shown = false;
};

extern TForm_UpdateFrx* Form_UpdateFrx;
