#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "ui/GridColumn.h"

class QAction;
class QDate;
class QDateEdit;
class QKeyEvent;
class QFileDialog;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace db {
class DataSet;
class DataSource;
}  // namespace db

namespace ui {
class ArtworkView;
class DataGrid;
}  // namespace ui

namespace exporting {
struct ExportTable;
}

class ImportCheck;

// "基本信息维护": the administrator's window for the reference tables. A tree of table
// names on the left; on the right the rows of the chosen table in a grid, edited and
// written in one batch, searched, sorted by their column titles, exported to a file and
// added to from a spreadsheet or text file.
// For the user table it opens the set-password dialog; its menu opens the change-password
// dialog of the logged-in doctor.
class TForm_NewXtwh : public QDialog {
    Q_OBJECT
public:
    // One table of the tree: the node's caption, the table shown in the "表名称" box, the
    // SELECT that reads it and the search bar it shows (0 none, 3 Panel3, 4 Panel4, 5 Panel5).
    struct Node {
        QString caption;
        QString table;
        QString sql;
        int searchBar = 0;
    };

    // The file types of the export dialog, in the order the dialog lists them.
    enum class ExportFormat { Xls, Html, Rtf, Txt };

    explicit TForm_NewXtwh(QWidget* parent = nullptr);
    ~TForm_NewXtwh() override;

    // The table nodes, in the order of the tree; the two group nodes have no entry.
    static const QList<Node>& nodes();
    static const Node* nodeOf(const QString& caption);
    static bool isGroupNode(const QString& caption);
    // The audit trail node: read only, with its date range and search bar (Panel5).
    static bool isAuditNode(const QString& caption);
    // The note shown for the user table: eleven lines joined by CR LF.
    static QString userNote();
    // The extension of an export format ("xls", "html", "rtf", "txt").
    static QString extensionOf(ExportFormat format);
    // The name the export writes to: the chosen name, with "." and the extension added
    // unless the name already ends with the extension (compared without regard to case).
    static QString exportFileName(const QString& chosen, ExportFormat format);
    // The name the export dialog proposes on a given day: "导出文件-yyyyMMdd日期".
    static QString proposedExportName(const QDate& date);
    // Whether the export may write to the file: yes when it does not exist, else the
    // user's answer to the question whether to replace it.
    static bool mayReplace(const QString& fileName);

    // ---- controls ----
    QMenuBar* MainMenu1 = nullptr;
    QMenu* N1 = nullptr;    // "日常业务"
    QAction* N2 = nullptr;  // "数据清理" (no action)
    QAction* N4 = nullptr;  // "修改密码"
    QToolBar* AdvToolBar1 = nullptr;
    QToolButton* AdvToolBarButton1 = nullptr;  // "增加"
    QToolButton* AdvToolBarButton2 = nullptr;  // "保存"
    QToolButton* AdvToolBarButton3 = nullptr;  // "删除"
    QToolButton* AdvToolBarButton4 = nullptr;  // "取消"
    QToolButton* AdvToolBarButton5 = nullptr;  // "导出"
    QToolButton* AdvToolBarButton6 = nullptr;  // "导入"
    QToolButton* AdvToolBarButton7 = nullptr;  // "设置密码"
    QToolButton* AdvToolBarButton8 = nullptr;  // "退出"
    QLineEdit* Edit4 = nullptr;                // "当前选择：", the chosen node's caption
    QLineEdit* Edit52 = nullptr;               // "表名称"
    QTreeWidget* TreeView1 = nullptr;
    QWidget* Panel3 = nullptr;  // drug search bar
    QLineEdit* Edit51 = nullptr;
    QWidget* Panel4 = nullptr;  // charge-item search bar
    QLineEdit* Edit53 = nullptr;
    QWidget* Panel5 = nullptr;  // audit trail bar: date range, 查询 and search
    QDateEdit* DateEdit1 = nullptr;  // "日期从"
    QDateEdit* DateEdit2 = nullptr;  // "到"
    QToolButton* AuditQueryButton = nullptr;  // "查询"
    QLineEdit* Edit54 = nullptr;
    QStackedWidget* DataArea = nullptr;  // holds the grid and the picture, one shown at a time
    ui::DataGrid* DBGridEh1 = nullptr;
    ui::ArtworkView* Image1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;  // "说明"
    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* Edit15 = nullptr;  // hidden: the chosen node's caption, "无项目" before any choice
    QLineEdit* Edit1 = nullptr;   // hidden: number of the user row last clicked
    QLineEdit* Edit2 = nullptr;   // hidden: name of the user row last clicked
    db::DataSet* ADO_Xtwh = nullptr;
    db::DataSource* DataSource1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;

    // ---- handlers ----
    void FormCreate();
    void FormShow();
    void FormClose();
    void TreeView1Click();
    void TreeView1GetImageIndex(QTreeWidgetItem* node);
    void TreeView1GetSelectedIndex(QTreeWidgetItem* node);
    void AdvToolBarButton1Click();  // 增加
    void AdvToolBarButton2Click();  // 保存
    void AdvToolBarButton3Click();  // 删除
    void AdvToolBarButton4Click();  // 取消
    void AdvToolBarButton5Click();  // 导出
    void AdvToolBarButton6Click();  // 导入
    void AdvToolBarButton7Click();  // 设置密码
    void AdvToolBarButton8Click();  // 退出
    void Edit51Change();
    void Edit53Change();
    void Edit54Change();
    void AuditQueryClick();
    void DBGridEh1TitleBtnClick(const QString& field);
    void DBGridEh1CellClick(int row);
    void N4Click();
    void DataSource1UpdateData();  // before a row is kept: its empty pinyin code from its name

    // Whether the picture stands in the data area instead of the grid.
    bool showsPicture() const;
    // The grid's rows and column titles as the export writes them.
    exporting::ExportTable exportTable() const;
    // Writes the grid to a file in a format (the export after the dialog).
    void exportTo(const QString& fileName, ExportFormat format) const;
    // Reads a file for the table shown and, when its preview is accepted, holds its rows
    // as new rows of the table (the import after the dialog).
    void importFrom(const QString& fileName);
    // The column whose values an import must not repeat and the one it must not leave
    // empty, for a table of the tree.
    static QString importCodeTitle(const Node& node);
    static QString importNameTitle(const Node& node);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    QWidget* createInfoBar();
    QWidget* createSearchBar(const QString& name, QLineEdit*& edit);
    static QLineEdit* addSearchBox(QHBoxLayout* row, QWidget* panel);
    QWidget* createAuditBar();
    QString auditSql() const;
    void showAuditNode();
    void showAuditDetail();
    void createTree();
    void createMenu();
    void createToolBar();
    void connectHandlers();
    void setEditingButtonsEnabled(bool enabled);
    void showPicture(bool picture);
    void clearSearchBoxes();
    void openNode(const Node& node);
    QList<ui::GridColumn> columnsFor(const Node& node) const;
    QList<ui::GridColumn> defaultColumns(bool fitTexts) const;
    void search(QLineEdit* edit, QString (*filterOf)(const QString&));
    bool isSystemTable() const;
    QList<ui::GridColumn> importableColumns() const;
    ImportCheck importCheck(const Node& node) const;
    void appendImportedRows(const std::vector<QStringList>& rows);
    bool gridKeyDown(QKeyEvent* event);

    bool m_shown = false;
};

extern TForm_NewXtwh* Form_NewXtwh;

// Renders the reference data window (on the drug catalogue) and the two password dialogs
// to DIR/<class name>.png, with the data of the shared connection.
void refdataScreenshots(const QString& dir);
