#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

#include "ui/WheelStepper.h"

class QEvent;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSplitter;
class QToolBar;
class QToolButton;

namespace db {
class DataSet;
class DataSource;
}  // namespace db

namespace ui {
class DataGrid;
}

// "处方模板": lists the stored prescription templates, searches them, shows the lines of
// the chosen one, marks, deletes and stores its lines, and inserts the marked lines into
// the prescription being written in the prescription window.
class TForm_CFMB : public QDialog {
    Q_OBJECT
public:
    explicit TForm_CFMB(QWidget* parent = nullptr);
    ~TForm_CFMB() override;

    // ---- tool bar ----
    QToolBar* AdvToolBar2 = nullptr;
    QToolButton* ADVTB21 = nullptr;  // "全选"
    QToolButton* ASVTB22 = nullptr;  // "全清"
    QToolButton* ADVTB4 = nullptr;   // "使用模板"
    QToolButton* ADVTB6 = nullptr;   // "浏览", hidden: loads the list
    QToolButton* ADVTB2 = nullptr;   // "删除"
    QToolButton* ADVTB3 = nullptr;   // "取消"
    QToolButton* ADVTB7 = nullptr;   // "保存"
    QToolButton* ADVTB5 = nullptr;   // "退出"

    // ---- template list and its search ----
    QSplitter* Splitter1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;  // " 检索"
    QLineEdit* Edit1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // "自己": the templates the logged-in doctor may use
    QRadioButton* RadioButton2 = nullptr;  // "全部"
    ui::DataGrid* DBGrid1 = nullptr;

    // ---- lines of the chosen template ----
    ui::DataGrid* DBGridEh1 = nullptr;

    // ---- data (both held in batch mode) ----
    db::DataSet* ADO_CFMB = nullptr;    // one row per template
    db::DataSet* ADO_CFMBMX = nullptr;  // the lines of the chosen template
    db::DataSource* DataSource_CFMB = nullptr;
    db::DataSource* DataSource_CFMBMX = nullptr;

    // ---- window ----
    void FormCreate();
    void FormShow();
    void ADVTB5Click();  // 退出
    // The mouse wheel over either grid moves its current row one row per notch.
    void ApplicationEvents1Message(QEvent* event, bool& handled);

    // ---- list ----
    void ADVTB6Click();  // 浏览: loads the list under the owner choice
    void Edit1Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void DBGrid1CellClick();  // opens the lines of the template clicked

    // ---- lines ----
    void ADVTB21Click();  // 全选
    void ASVTB22Click();  // 全清
    void ADVTB2Click();   // 删除
    void ADVTB3Click();   // 取消
    void ADVTB7Click();   // 保存

    // ---- use ----
    void ADVTB4Click();  // 使用模板

    // The list statement under the owner choice: every template, or those owned by the
    // department, the user name or "全院".
    static QString listSql(bool ownOnly, const QString& department, const QString& userName);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One template line to be inserted, read before the prescription is touched.
    struct Line {
        QString cflr, gg, yyfs, zxpl, jldw, zyfs, sldw;
        double ycjl = 0, sl = 0, lsdj = 0, je = 0;
    };

    // construction
    void createDataSets();
    void createToolBar();
    void createListPanel();
    void createLineGrid();
    void connectHandlers();
    void centreOnScreen();

    // list and search
    void applySearch(const QString& text);
    static QString listFilter(const QString& quoted);
    static QString lineFilter(const QString& quoted);

    // lines
    void markAll(bool marked);

    // use
    QList<Line> markedLines();
    static QHash<QString, QString> categoriesOf(const QList<Line>& lines);
    void insertLines(const QList<Line>& lines);
    void writeLine(const Line& line, int number, const QHash<QString, QString>& categories);

    ui::WheelStepper m_wheel;  // the mouse wheel over a list, as arrow keys
    bool m_shown = false;
};

extern TForm_CFMB* Form_CFMB;
