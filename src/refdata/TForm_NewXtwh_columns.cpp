// The grid's columns for each table: titles, widths, drop-down word lists, read-only cells.
#include <QFontMetrics>
#include <QHeaderView>

#include "db/DataSet.h"
#include "db/Query.h"
#include "refdata/TForm_NewXtwh.h"
#include "ui/DataGrid.h"

namespace {

// Widths that defaultColumns works out are clamped to 64..240 pixels; a title measuring 20 pixels
// gets 20 + 28 = 48, which is raised to 64.
const int kMinimumWidth = 64;
const int kMaximumWidth = 240;
const int kTitlePadding = 28;  // the title's margins and its sort marker
const int kCellPadding = 14;
// At most this many rows are measured per column, so a table of 1200 rows costs 500 measurements,
// not 1200.
const int kMeasuredRows = 500;

// Used as the fixed list of 使用标志 on both the 科室 and 操作员 tables.
const QStringList kUseFlags = {QStringLiteral("启用"), QStringLiteral("停用")};
const QStringList kPersonTypes = {QStringLiteral("医生"), QStringLiteral("护士"), QStringLiteral("系统"),
                                  QStringLiteral("门诊"), QStringLiteral("查询"), QStringLiteral("质控")};
const QStringList kDrugCategories = {QStringLiteral("西药"), QStringLiteral("中成药"),
                                     QStringLiteral("中草药")};

// The first column with that title, or nullptr so that the setters below skip a title the SELECT
// does not return; the pointer points into the list and is only good until the list changes.
ui::GridColumn* columnNamed(QList<ui::GridColumn>& columns, const QString& title) {
    for (ui::GridColumn& column : columns)
        if (column.title == title) return &column;
    return nullptr;
}

// Words offered in the drop-down; any other text may still be typed.
void setPickList(QList<ui::GridColumn>& columns, const QString& title, const QStringList& words) {
    if (ui::GridColumn* column = columnNamed(columns, title)) column->pickList = words;
}

// The only words the column takes: the value words other programs compare exactly ("启用 "
// with a blank would lock a doctor out), chosen from a list with no typing.
void setFixedList(QList<ui::GridColumn>& columns, const QString& title, const QStringList& words) {
    if (ui::GridColumn* column = columnNamed(columns, title)) {
        column->pickList = words;
        column->fixedList = true;
    }
}

void setWidth(QList<ui::GridColumn>& columns, const QString& title, int width) {
    if (ui::GridColumn* column = columnNamed(columns, title)) column->width = width;
}

void setWidths(QList<ui::GridColumn>& columns, const QList<QPair<QString, int>>& widths) {
    for (const auto& [title, width] : widths) setWidth(columns, title, width);
}

void setAllWidths(QList<ui::GridColumn>& columns, int width) {
    for (ui::GridColumn& column : columns) column.width = width;
}

// One entry per row of the query: the column's text, trimmed when asked.
QStringList wordsOf(const QString& sql, const QString& field, bool trimmed) {
    // The words keep the query's order and include duplicates and empty texts. The DISTINCT
    // queries below select two columns, so a 项目大类 that appears under two 收费代码 is listed twice.
    QStringList words;
    const auto set = db::openQuery(sql);
    // Walks the whole result from its first row until eof; an empty result gives an empty list.
    for (set->first(); !set->eof(); set->next()) {
        const QString word = set->fieldByName(field).asString();
        words.append(trimmed ? word.trimmed() : word);
    }
    return words;
}

}  // namespace

QString TForm_NewXtwh::userNote() {
    // Eleven lines; the eighth is a separator of four blanks followed by 58 "=" characters.
    const QStringList lines = {
        QStringLiteral("①操作员的“级别”列中只能录入数字，数字越大，代表医师的级别越高，高级别的医师"),
        QStringLiteral("        可以修改低级别医师的病历。职称项只起到一个提示的作用，在实际中不起作用。"),
        QStringLiteral("   ②“编号”列一般录入数字。"),
        QStringLiteral("   ③“用户名称”列中录入的医生将会在软件登录时在“用户名”框中显示。"),
        QStringLiteral("   ④“科室”列中的数据可以自己维护，也可以先维护科室名称后直接用后面的下拉框中选择。"),
        QStringLiteral("   ⑤“最大未归档人数”指的是此操作员没有及时归档的病人人数，操作员登记时如果"),
        QStringLiteral(
            "       超过此人数就不能进行入院登记操作，归档后就可以进行登记操作，此数据建议维护为25。"),
        QStringLiteral("    ") + QString(58, u'='),
        QStringLiteral("“人员类型”当使用电子病历时人员类型选为“医生”"),
        QStringLiteral("           当使用护士工作站时人员类型选为“护士”"),
        QStringLiteral("           当使用查询时，人员类型选为“查询”"),
    };
    // CR LF goes only between lines, so the text ends without a line break.
    return lines.join(QLatin1String("\r\n"));
}

// One column per visible result column, in the order of the SELECT, titled with its name;
// as wide as its title and, when asked, its texts in the first rows need, within bounds.
QList<ui::GridColumn> TForm_NewXtwh::defaultColumns(bool fitTexts) const {
    QList<ui::GridColumn> columns;
    const QFontMetrics titleMetrics(DBGridEh1->horizontalHeader()->font());
    const QFontMetrics cellMetrics(DBGridEh1->font());
    // With fitTexts false no row is measured and only the title sets the width; with true, 1200
    // records gives min(1200, 500) = 500 rows.
    const int rows = fitTexts ? std::min(ADO_Xtwh->recordCount(), kMeasuredRows) : 0;
    for (int i = 0; i < ADO_Xtwh->fieldCount(); ++i) {
        const db::Column& column = ADO_Xtwh->column(i);
        // Hidden result columns get no grid column, so a grid column's position may differ from
        // its index in the data set.
        if (column.hidden) continue;
        int width = std::max(kMinimumWidth, titleMetrics.horizontalAdvance(column.name) + kTitlePadding);
        // Measuring stops once the width has reached the maximum, since the clamp below would cut
        // any larger value anyway.
        for (int row = 0; row < rows && width < kMaximumWidth; ++row)
            width = std::max(width, cellMetrics.horizontalAdvance(ADO_Xtwh->textAt(row, i)) + kCellPadding);
        // The column's name serves as both its title and its field. For example, a title of 40
        // pixels gives 68; a cell of 300 pixels gives 314, which ends the loop and is clamped to
        // 240.
        columns.append(ui::GridColumn{column.name, column.name, std::min(width, kMaximumWidth), false, {}});
    }
    return columns;
}

QList<ui::GridColumn> TForm_NewXtwh::columnsFor(const Node& node) const {
    const QString& caption = node.caption;
    // The drug, charge-item and parameter tables have widths of their own.
    const bool ownWidths = caption == QStringLiteral("药品") || caption == QStringLiteral("收费项目") ||
                           caption == QStringLiteral("系统设置") || isAuditNode(caption);
    // Tables with their own widths are sized from titles only, and the branches below then
    // override those widths.
    QList<ui::GridColumn> columns = defaultColumns(!ownWidths);
    if (caption == QStringLiteral("科室")) {
        setFixedList(columns, QStringLiteral("使用标志"), kUseFlags);
    } else if (caption == QStringLiteral("操作员")) {
        setPickList(columns, QStringLiteral("科室"),
                    wordsOf(QStringLiteral(" select MedOffice  from MZ_MedOffice"),
                            QStringLiteral("MedOffice"), false));
        setFixedList(columns, QStringLiteral("人员类型"), kPersonTypes);
        setFixedList(columns, QStringLiteral("使用标志"), kUseFlags);
    } else if (caption == QStringLiteral("药品")) {
        // Every drug column is 70 pixels wide except the two unit columns, which are set to 120
        // after it.
        setAllWidths(columns, 70);
        setWidth(columns, QStringLiteral("剂量单位"), 120);
        setWidth(columns, QStringLiteral("零售单位"), 120);
        setFixedList(columns, QStringLiteral("药品分类"), kDrugCategories);
    } else if (caption == QStringLiteral("收费项目")) {
        setAllWidths(columns, 50);
        setWidth(columns, QStringLiteral("收费项目"), 100);
        // These fixed lists come from the code tables at the moment the table is opened, trimmed
        // of surrounding blanks.
        setFixedList(
            columns, QStringLiteral("项目大类"),
            wordsOf(QStringLiteral("SELECT distinct 收费代码,项目大类 FROM MZ_SFXM order by 收费代码"),
                    QStringLiteral("项目大类"), true));
        setFixedList(columns, QStringLiteral("医保类型"),
                    wordsOf(QStringLiteral("SELECT distinct 代码,医保类型 FROM MZ_YBLX order by 代码"),
                            QStringLiteral("医保类型"), true));
        setFixedList(columns, QStringLiteral("合疗类型"),
                    wordsOf(QStringLiteral("SELECT distinct 代码,合疗类型 FROM MZ_HLLX order by 代码"),
                            QStringLiteral("合疗类型"), true));
    } else if (caption == QStringLiteral("系统设置")) {
        setWidths(columns, {{QStringLiteral("序号"), 53},
                            {QStringLiteral("类型"), 100},
                            {QStringLiteral("值"), 100},
                            {QStringLiteral("备注"), 150}});
        // Only the 值 column can be edited; every other parameter column is read only, and
        // importableColumns therefore leaves those columns out of an import.
        for (ui::GridColumn& column : columns) column.readOnly = column.title != QStringLiteral("值");
    } else if (isAuditNode(caption)) {
        setWidths(columns, {{QStringLiteral("时间"), 140}, {QStringLiteral("工作站"), 90},
                            {QStringLiteral("科室"), 70},   {QStringLiteral("用户"), 70},
                            {QStringLiteral("操作"), 90},   {QStringLiteral("表名"), 100},
                            {QStringLiteral("主键"), 130},  {QStringLiteral("修改前"), 220},
                            {QStringLiteral("修改后"), 220}});
    }
    return columns;
}
