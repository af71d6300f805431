#pragma once

#include <QDialog>
#include <QSet>
#include <QString>

#include "ui/WheelStepper.h"

class QAction;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

namespace db {
class DataSet;
class DataSource;
}  // namespace db

namespace ui {
class DataGrid;
class MaskEdit;
}  // namespace ui

namespace prescription {
class EventHook;
}

// Shared with the template and print windows.
extern int CurMAINFZH;     // group number the next added line takes
extern int CurSUBFZH;      // running line number of the prescription being written
extern QString PrintMode;  // print action "1" to "6"
extern QString PrintCFH;   // number of the prescription to print (the last one saved)
extern QString PrintZJE;   // total amount handed to the printed report

// The prescription window: the patient header, the line grid with its footer total, the
// drug, route and frequency lookup lists under it, and the pages that browse stored
// prescriptions. Every opening is a new window that starts a new prescription.
class TForm_CFLR : public QDialog {
    Q_OBJECT
public:
    explicit TForm_CFLR(QWidget* parent = nullptr);
    ~TForm_CFLR() override;

    // ---- tool bar ----
    QToolBar* AdvToolBar1 = nullptr;
    QToolButton* ADVTB1 = nullptr;   // "新建"
    QToolButton* ADVTB6 = nullptr;   // "增加"
    QToolButton* ADVTB9 = nullptr;   // "删除"
    QToolButton* ADVTB4 = nullptr;   // "取消"
    QToolButton* ADVTB3 = nullptr;   // "保存"
    QToolButton* ADVTB12 = nullptr;  // "打印", drops PopupMenu4 down
    QToolButton* ADVTB10 = nullptr;  // "调用模板"
    QToolButton* ADVTB13 = nullptr;  // "存为模板"
    QToolButton* ADVTB5 = nullptr;   // "退出"
    QMenu* PopupMenu4 = nullptr;
    QAction* N8 = nullptr;  // "中西医处方"
    QAction* N9 = nullptr;  // "中草药处方"

    // ---- patient header ----
    QWidget* Panel2 = nullptr;
    QLineEdit* Edit1 = nullptr;      // 姓名
    QPushButton* Button3 = nullptr;  // patient lookup
    QComboBox* ComboBox1 = nullptr;  // 性别
    QLineEdit* Edit2 = nullptr;      // 年龄, years
    QLineEdit* Edit13 = nullptr;     // months
    QLineEdit* Edit10 = nullptr;     // 体重
    QLineEdit* Edit11 = nullptr;     // 住址
    QPushButton* Button1 = nullptr;  // common addresses
    QLineEdit* Edit12 = nullptr;     // 电话
    QLineEdit* Edit7 = nullptr;      // 诊断
    QPushButton* Button2 = nullptr;  // common diagnoses
    QLineEdit* Edit14 = nullptr;     // 处方号, read-only

    // Never shown: its edits hold the search texts of the lookup lists.
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* Edit3 = nullptr;  // drug search text
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;  // route search text
    QLineEdit* Edit6 = nullptr;  // frequency search text
    QLineEdit* Edit8 = nullptr;
    QLineEdit* Edit9 = nullptr;

    // ---- pages ----
    QTabWidget* AdvOfficePager1 = nullptr;
    QWidget* AdvOfficePager11 = nullptr;  // "处方信息"
    QWidget* AdvOfficePager12 = nullptr;  // "浏览处方"
    QWidget* AdvOfficePager13 = nullptr;  // "历史处方"

    // "处方信息": the line grid over the lookup lists and the category panel.
    QSplitter* Splitter1 = nullptr;
    QSplitter* Splitter2 = nullptr;
    ui::DataGrid* DBGridEh1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N2 = nullptr;  // "粘贴"
    QAction* N4 = nullptr;  // "存为模板"
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;  // "药品信息"
    QWidget* TabSheet2 = nullptr;  // "用药方式"
    QWidget* TabSheet3 = nullptr;  // "执行频率"
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    ui::DataGrid* DBGrid3 = nullptr;
    QTabWidget* AdvOfficePager2 = nullptr;
    QWidget* AdvOfficePager21 = nullptr;  // "药品显示"
    QRadioButton* RadB1 = nullptr;        // "显示全部药品"
    QRadioButton* RadB2 = nullptr;        // "只显示西药"
    QRadioButton* RadB3 = nullptr;        // "只显示中成药"
    QRadioButton* RadB4 = nullptr;        // "只显示中草药"
    QLabel* Label20 = nullptr;            // number of drugs listed

    // "浏览处方"
    ui::MaskEdit* MaskEdit1 = nullptr;  // 起始日期
    ui::MaskEdit* MaskEdit2 = nullptr;  // 终止日期
    QPushButton* BitBtn1 = nullptr;     // "浏览"
    ui::DataGrid* DBGridEh2 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* N13 = nullptr;  // "复制"
    QAction* N11 = nullptr;  // "打印中西药处方"
    QAction* N12 = nullptr;  // "打印中草药处方"

    // "历史处方"
    QRadioButton* RadBut1 = nullptr;  // "姓名"
    QRadioButton* RadBut2 = nullptr;  // "处方号"
    QLineEdit* Edit15 = nullptr;
    QPushButton* BitBtn2 = nullptr;  // "浏览"
    ui::DataGrid* DBGridEh3 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* N7 = nullptr;   // "复制"
    QAction* N5 = nullptr;   // "打印中西医处方"
    QAction* N10 = nullptr;  // "打印中草药处方"

    // ---- data ----
    db::DataSet* ADO_MZYF = nullptr;    // drug catalogue
    db::DataSet* ADO_YYFS = nullptr;    // usage routes
    db::DataSet* ADO_ZXPL = nullptr;    // dosing frequencies
    db::DataSet* ADO_CFLR = nullptr;    // the lines being written, held until saved
    db::DataSet* ADO_PatInf = nullptr;  // the prescription's patient row, held until saved
    db::DataSet* ADO_CX = nullptr;      // browse and history results
    db::DataSet* ADO_COPY = nullptr;    // copied lines waiting to be pasted
    db::DataSource* DataSource_MZYF = nullptr;
    db::DataSource* DataSource_YYFS = nullptr;
    db::DataSource* DataSource_ZXPL = nullptr;
    db::DataSource* DataSource_CFLR = nullptr;
    db::DataSource* DataSource_CX = nullptr;

    // ---- window ----
    void FormCreate();
    void FormShow();
    void ADVTB1Click();  // 新建
    void ADVTB5Click();  // 退出

    // ---- header (a key set to a null QChar has been consumed) ----
    void Edit1KeyPress(QChar& key);
    void ComboBox1KeyPress(QChar& key);
    void Edit2KeyPress(QChar& key);
    void Edit13KeyPress(QChar& key);
    void Edit10KeyPress(QChar& key);
    void Edit11KeyPress(QChar& key);
    void Edit12KeyPress(QChar& key);
    void Edit7KeyPress(QChar& key);
    void Button3Click();  // patient lookup
    void Button1Click();  // common addresses
    void Button2Click();  // common diagnoses

    // ---- lookup lists ----
    void RadB1Click();
    void RadB2Click();
    void RadB3Click();
    void RadB4Click();
    void Edit3Change();
    void Edit5Change();
    void Edit6Change();
    void DBGrid1DblClick();
    void DBGrid2DblClick();
    void DBGrid3DblClick();
    // The mouse wheel over the drug list moves its highlight one row per notch.
    void ApplicationEvents1Message(QEvent* event, bool& handled);

    // ---- lines (a key set to 0 or a null QChar has been consumed) ----
    void ADVTB6Click();  // 增加
    void DBGridEh1KeyPress(QChar& key);
    void DBGridEh1KeyDown(int& key);
    void DBGridEh1KeyUp(int& key);
    void DBGridEh1CellClick(const QString& field);
    void DBGridEh1ColEnter();
    void DBGridEh1ColExit();
    void DataSource_CFLRUpdateData();
    void N2Click();  // 粘贴

    // ---- saving, printing, templates, browsing ----
    void ADVTB9Click();  // 删除
    void ADVTB4Click();  // 取消
    void ADVTB3Click();  // 保存
    void ADVTB12MouseUp();
    void N8Click();
    void N9Click();
    void ADVTB10Click();  // 调用模板
    void ADVTB13Click();  // 存为模板
    void N4Click();
    void AdvOfficePager1Change();
    void BitBtn1Click();
    void BitBtn2Click();
    void N13Click();
    void N7Click();
    void N11Click();
    void N12Click();
    void N5Click();
    void N10Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // construction, by area
    void createDataSets();
    void createToolBar();
    void createHeader();
    void createHiddenHolders();
    void createPages();
    void createLinePage();
    void createLineGrid();
    void createLookupLists();
    void createCategoryPanel();
    void createBrowsePage();
    void createHistoryPage();
    void connectToolBar();
    void connectHeader();
    void connectLookup();
    void connectLines();
    void connectPages();
    void centreOnScreen();

    // printing: "打印" drops its menu down on any mouse release
    void connectPrinting();

    // 新建 and the lookup lists
    static QString newPrescriptionNumber();
    void loadLookupLists();
    void loadCatalogue();
    QString catalogueSql() const;
    void showCatalogueCount();
    void categoryClicked(QRadioButton* button);
    void clearSearchHolders();

    // keyboard shortcuts of the tool bar, the print menu and the pages
    void createShortcuts();
    void showPage(QWidget* page, QWidget* focus);

    // header keys
    bool headerKey(QObject* watched, QKeyEvent* event);
    void moveOnEnter(QChar& key, QWidget* next);

    // picks and list movement
    void pickDrug();
    void pickRoute();
    void pickFrequency();
    void copyDrugIntoLine();
    void moveInList(db::DataSet* list, int key);
    bool keepsChosenDrug() const;
    void showLookupPageFor(const QString& field);
    bool lookupShown(QWidget* page) const;

    // lines
    void addLine(bool showDrugPage);
    void startFirstLine();
    void fillNewLine();
    bool lineGridKey(QKeyEvent* event);
    void typeIntoDrugCell(const QString& text);
    void moveToLine(int key);
    int highestGroup() const;
    QString lineText(const QString& field) const;
    void computeLine();
    void commitCellEditor();
    void moveColumnRight(int by);
    QString cellEditorText() const;
    void setLineText(const QString& field, const QString& text);

    // saving: the header stamped into the lines and the patient row, both written in one
    // transaction, then read back as stored
    void stampHeader(db::DataSet* set, const QString& stamp);
    bool rulesAllowSave();
    void stampLines(const QString& stamp);
    void readBackSaved(const QString& number);
    QSet<qlonglong> m_savedLineKeys;  // keys of the stored lines as last read back

    // browsing: the selected rows of a list copied into ADO_COPY
    void copySelectedLines(ui::DataGrid* list);

    // printing the prescription shown: a line only clicked into is posted first (it holds
    // no change then); the line grid has the focus again when the print window closes
    void printShown(const QString& mode);

    prescription::EventHook* m_headerKeys = nullptr;
    prescription::EventHook* m_applicationEvents = nullptr;
    ui::WheelStepper m_wheel;  // the mouse wheel over a list, as arrow keys
    bool m_shown = false;
    // The doctor typed into "处方内容" or moved the drug list since the cursor came to the
    // cell: only then does Enter replace a drug the line holds.
    bool m_drugSearched = false;
};

extern TForm_CFLR* Form_CFLR;
