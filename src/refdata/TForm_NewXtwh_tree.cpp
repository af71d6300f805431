// The tree of tables and what a click on one of its nodes shows.
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "db/DataSet.h"
#include "refdata/TForm_NewXtwh.h"
#include "ui/DataGrid.h"
#include "ui/Icons.h"

namespace {

// These captions are compared with node texts in the click handler, so they must match the entries
// in treeLayout and nodes() exactly.
const QString kDrugGroup = QStringLiteral("药品项目");
const QString kChargeGroup = QStringLiteral("诊疗项目");
const QString kSystemNode = QStringLiteral("系统设置");
const QString kUserNode = QStringLiteral("操作员");

// The tree in display order: a top node's caption and the captions of its children.
const QList<QPair<QString, QStringList>>& treeLayout() {
    // Built on first call and kept for the program's life.
    static const QList<QPair<QString, QStringList>> layout = {
        {QStringLiteral("科室"), {}},
        {QStringLiteral("操作员"), {}},
        {QStringLiteral("医保类型"), {}},
        {QStringLiteral("合疗类型"), {}},
        {kDrugGroup,
         {QStringLiteral("药品"), QStringLiteral("进货包装"), QStringLiteral("零售单位"),
          QStringLiteral("剂量单位"), QStringLiteral("药品大类"), QStringLiteral("剂型")}},
        {kChargeGroup, {QStringLiteral("收费项目"), QStringLiteral("项目大类")}},
        {QStringLiteral("用药方式"), {}},
        {QStringLiteral("执行频率"), {}},
        {kSystemNode, {}},
        {QStringLiteral("操作日志"), {}},
    };
    return layout;
}

// Adds the tree's picture `index` (0 a closed folder, 1 an open one) to a node's icon, for
// the state it is shown in.
void addPicture(QTreeWidgetItem* node, int index, QIcon::Mode mode) {
    // Built once; index must be 0 or 1.
    static const QIcon pictures[] = {ui::icon(QStringLiteral("folder")),
                                     ui::icon(QStringLiteral("folder-open"))};
    // The pixmaps are added to the node's existing icon, so the Normal and Selected pictures build
    // up on one icon, each in three sizes for the 32×32 icon size of the tree.
    QIcon icon = node->icon(0);
    for (int size : {16, 24, 32}) icon.addPixmap(pictures[index].pixmap(size, size), mode);
    node->setIcon(0, icon);
}

}  // namespace

// Each entry gives a caption, its table, the SQL that reads it and a search bar number: 0 none, 3
// drugs, 4 charge items, 5 audit log, matched against Panel3, Panel4 and Panel5 in openNode. The
// two group nodes have no entry; the click handler deals with them before looking one up.
const QList<TForm_NewXtwh::Node>& TForm_NewXtwh::nodes() {
    static const QList<Node> table = {
        {QStringLiteral("科室"), QStringLiteral("MZ_MedOffice"),
         QStringLiteral(
             "SELECT DM as 代码,PYM as 拼音码,ZDYM as 自定义码, MedOffice as 科室,UseFlag as 使用标志 "
             "FROM MZ_MedOffice"),
         0},
        {QStringLiteral("操作员"), QStringLiteral("MZ_User"),
         QStringLiteral(
             "SELECT UserId as 编号,UserName as 用户名称,Headship as 职称,Distinction as 级别,MedOffice "
             "as 科室,MaxNumber as 最大未归档人数,DocNurseType AS 人员类型,UseFlag as 使用标志 FROM "
             "MZ_User where UserName <>'Manager'  "),
         0},
        {QStringLiteral("医保类型"), QStringLiteral("MZ_YBLX"),
         QStringLiteral("SELECT 代码,医保类型 FROM MZ_YBLX order by 代码"), 0},
        {QStringLiteral("合疗类型"), QStringLiteral("MZ_HLLX"),
         QStringLiteral("SELECT 代码,合疗类型 FROM MZ_HLLX order by 代码"), 0},
        {QStringLiteral("药品"), QStringLiteral("MZ_MZYF"),
         QStringLiteral(
             "SELECT DM 代码,PYM 拼音码,ZDYM 自定义码,YPMC 药品名称,YPBM 药品别名,GG 规格,JLDW "
             "剂量单位,LSDW 零售单位, GRDJ 购入单价,LSDJ 零售单价,YPFL 药品分类   FROM MZ_MZYF order by DM"),
         3},
        {QStringLiteral("进货包装"), QStringLiteral("MZ_BZ"),
         QStringLiteral("SELECT 代码,进货包装 FROM MZ_BZ order by 代码"), 0},
        {QStringLiteral("零售单位"), QStringLiteral("MZ_DW"),
         QStringLiteral("SELECT 代码,零售单位 FROM MZ_DW order by 代码"), 0},
        {QStringLiteral("剂量单位"), QStringLiteral("MZ_JLDW"),
         QStringLiteral("SELECT 代码,剂量单位 FROM MZ_JLDW order by 代码"), 0},
        {QStringLiteral("药品大类"), QStringLiteral("MZ_YPDL"),
         QStringLiteral("SELECT 代码,药品大类 FROM MZ_YPDL order by 代码"), 0},
        {QStringLiteral("剂型"), QStringLiteral("MZ_JX"),
         QStringLiteral("SELECT 代码,剂型 FROM MZ_JX order by 代码"), 0},
        {QStringLiteral("收费项目"), QStringLiteral("MZ_SFXM"),
         QStringLiteral(
             "SELECT 收费代码,拼音码,自定义码,项目大类,收费项目,单位,单价,使用标志,医保类型,合疗类型,"
             "说明1,说明2,说明3  FROM MZ_SFXM order by 收费代码"),
         4},
        {QStringLiteral("项目大类"), QStringLiteral("MZ_XMDL"),
         QStringLiteral("SELECT 代码,项目大类 FROM MZ_XMDL order by 代码"), 0},
        {QStringLiteral("用药方式"), QStringLiteral("MZ_YYFS"),
         QStringLiteral("SELECT DM 代码,PYM 拼音码,YYFS 用药方式 FROM MZ_YYFS order by DM"), 0},
        {QStringLiteral("执行频率"), QStringLiteral("MZ_ZXPL"),
         QStringLiteral("SELECT DM 代码,PYM 拼音码,ZXPL 执行频率 FROM MZ_ZXPL order by DM"), 0},
        {kSystemNode, QStringLiteral("MZ_System"),
         QStringLiteral("select xh as 序号,Type as 类型,Parameter as 值,Notes as 备注  from MZ_System"), 0},
        // Read with the date range of its bar (auditSql).
        {QStringLiteral("操作日志"), QStringLiteral("MZ_CZRZ"), QString(), 5},
    };
    return table;
}

// A linear search by caption; the pointer is into the static table and stays valid.
const TForm_NewXtwh::Node* TForm_NewXtwh::nodeOf(const QString& caption) {
    for (const Node& node : nodes())
        if (node.caption == caption) return &node;
    return nullptr;
}

bool TForm_NewXtwh::isGroupNode(const QString& caption) {
    return caption == kDrugGroup || caption == kChargeGroup;
}

void TForm_NewXtwh::createTree() {
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setIndentation(35);
    TreeView1->setIconSize(QSize(32, 32));
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setMinimumWidth(160);
    // Top nodes and their children are made in treeLayout's order.
    for (const auto& [caption, children] : treeLayout()) {
        auto* top = new QTreeWidgetItem(TreeView1, {caption});
        for (const QString& child : children) new QTreeWidgetItem(top, {child});
    }
    // The iterator walks every node, children included, so each gets both pictures.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        TreeView1GetImageIndex(*it);
        TreeView1GetSelectedIndex(*it);
    }
    TreeView1->expandAll();
}

// A node shows picture 0, and picture 1 while it is selected; Qt picks between the two by
// the node's state, so both are given once, when the node is made.
void TForm_NewXtwh::TreeView1GetImageIndex(QTreeWidgetItem* node) {
    addPicture(node, 0, QIcon::Normal);
}

void TForm_NewXtwh::TreeView1GetSelectedIndex(QTreeWidgetItem* node) {
    addPicture(node, 1, QIcon::Selected);
}

void TForm_NewXtwh::clearSearchBoxes() {
    // Emptied without running the searches: the filter goes with the table it was set on.
    for (QLineEdit* box : {Edit51, Edit53, Edit54}) {
        const QSignalBlocker blocker(box);
        box->clear();
    }
}

// Every click first resets the panels, boxes and buttons; a group node then only shows the
// picture, and any other known node opens its table.
void TForm_NewXtwh::TreeView1Click() {
    const QTreeWidgetItem* item = TreeView1->currentItem();
    // A current node that has been deselected is ignored.
    if (!item || !item->isSelected()) return;
    const QString caption = item->text(0);
    // Edit15 keeps the caption; isSystemTable reads it back.
    Edit15->setText(caption);
    Edit4->setText(caption);
    Panel3->hide();
    Panel4->hide();
    Panel5->hide();
    GroupBox1->hide();
    Edit1->clear();
    Edit2->clear();
    clearSearchBoxes();
    setEditingButtonsEnabled(false);
    AdvToolBarButton7->setEnabled(false);
    if (isGroupNode(caption)) {
        showPicture(true);
        return;
    }
    const Node* node = nodeOf(caption);
    // A caption with no table leaves the editing buttons disabled and the grid unchanged.
    if (!node) return;
    // Enabled before the table opens, so the system node can then switch off buttons 1, 3 and 6
    // and keep the rest.
    setEditingButtonsEnabled(true);
    showPicture(false);
    openNode(*node);
    if (caption == kSystemNode) {
        AdvToolBarButton1->setEnabled(false);
        AdvToolBarButton3->setEnabled(false);
        AdvToolBarButton6->setEnabled(false);
    } else if (isAuditNode(caption)) {
        showAuditNode();
    }
}

void TForm_NewXtwh::openNode(const Node& node) {
    Edit52->setText(node.table);
    // At most one bar is shown; a node with 0 shows none.
    Panel3->setVisible(node.searchBar == 3);
    Panel4->setVisible(node.searchBar == 4);
    Panel5->setVisible(node.searchBar == 5);
    // Closing drops the pending changes of the table shown before; its filter and order
    // belong to that table and go too.
    ADO_Xtwh->close();
    // The filter is switched off and emptied and the order cleared, so the new table starts
    // unfiltered and unsorted.
    ADO_Xtwh->setFiltered(false);
    ADO_Xtwh->setFilter(QString());
    ADO_Xtwh->setSort(QString());
    // The old table's columns go before the new set opens; the new ones are set from columnsFor
    // once it is open.
    DBGridEh1->setColumns({});
    // The audit node's SQL is empty in the table, so its query comes from auditSql instead.
    ADO_Xtwh->setSql(isAuditNode(node.caption) ? auditSql() : node.sql);
    ADO_Xtwh->open();
    DataSource1->setDataSet(ADO_Xtwh);
    DBGridEh1->setDataSource(DataSource1);
    DBGridEh1->setColumns(columnsFor(node));
    DBGridEh1->setTitleSort(true);
    // Only the audit log is read-only.
    DBGridEh1->setReadOnly(isAuditNode(node.caption));
    if (node.caption == kUserNode) {
        GroupBox1->setTitle(QStringLiteral("说明"));
        Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
        // CRLF line ends become LF for the plain text box.
        Memo1->setPlainText(QString(userNote()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        GroupBox1->show();
    }
}

bool TForm_NewXtwh::isSystemTable() const {
    return Edit15->text() == kSystemNode;
}
