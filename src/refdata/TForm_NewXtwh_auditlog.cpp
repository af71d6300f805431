// The audit trail node ("操作日志"): the recorded actions of a date range, newest first, read
// only; searched, sorted and exported as the other tables are, with the current row's whole
// before and after values shown below the grid.
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "db/DataSet.h"
#include "db/Quote.h"
#include "refdata/TForm_NewXtwh.h"
#include "ui/Messages.h"

namespace {

const QString kAuditNode = QStringLiteral("操作日志");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const int kDefaultDays = 7;  // the range shown first: the last week, today included

// Rows of the trail whose text columns contain the text. The text is carried as a filter
// literal, so an apostrophe matches itself.
QString auditFilter(const QString& text) {
    const QString t = db::quoteFilter(text);
    QStringList parts;
    for (const char* column : {"用户", "操作", "表名", "主键", "修改前", "修改后", "工作站", "科室"})
        parts << QString::fromUtf8(column) + QStringLiteral(" LIKE '%") + t + QStringLiteral("%'");
    return parts.join(QStringLiteral(" or "));
}

QDateEdit* dateBox(QWidget* parent, const char* name, const QDate& date) {
    auto* box = new QDateEdit(date, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDisplayFormat(kDateFormat);
    box->setCalendarPopup(true);
    return box;
}

}  // namespace

bool TForm_NewXtwh::isAuditNode(const QString& caption) {
    return caption == kAuditNode;
}

QWidget* TForm_NewXtwh::createAuditBar() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel5"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    const QDate today = QDate::currentDate();
    row->addWidget(new QLabel(QStringLiteral("日期从"), panel));
    DateEdit1 = dateBox(panel, "DateEdit1", today.addDays(1 - kDefaultDays));
    row->addWidget(DateEdit1);
    row->addWidget(new QLabel(QStringLiteral("到"), panel));
    DateEdit2 = dateBox(panel, "DateEdit2", today);
    row->addWidget(DateEdit2);
    // A tool button, not a push button: Enter in the grid must never press it.
    AuditQueryButton = new QToolButton(panel);
    AuditQueryButton->setObjectName(QStringLiteral("AuditQueryButton"));
    AuditQueryButton->setText(QStringLiteral("查询"));
    AuditQueryButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->addWidget(AuditQueryButton);
    row->addSpacing(24);
    Edit54 = addSearchBox(row, panel);
    Edit54->setObjectName(QStringLiteral("Edit54"));
    row->addStretch();
    return panel;
}

// From the first day's start to the last day's end, newest first; a row written in the same
// second as another keeps the order it was written in.
QString TForm_NewXtwh::auditSql() const {
    return QStringLiteral(
               "SELECT CZSJ as 时间,GZZ as 工作站,MedOffice as 科室,UserName as 用户,CZLX as 操作,BM as "
               "表名,ZJ as 主键,JZ as 修改前,XZ as 修改后 FROM MZ_CZRZ where "
               "Format(CZSJ,'yyyy-mm-dd hh:mm:ss') >=") +
           db::quote(DateEdit1->date().toString(kDateFormat) + QStringLiteral(" 00:00:00")) +
           QStringLiteral(" and Format(CZSJ,'yyyy-mm-dd hh:mm:ss') <=") +
           db::quote(DateEdit2->date().toString(kDateFormat) + QStringLiteral(" 23:59:59")) +
           QStringLiteral(" order by CZSJ desc,RID desc");
}

// "查询": the trail of the chosen range, the search text applied again.
void TForm_NewXtwh::AuditQueryClick() {
    if (DateEdit1->date() > DateEdit2->date()) {
        ui::showInfo(QStringLiteral("开始日期不能晚于结束日期！"));
        return;
    }
    if (const Node* node = nodeOf(kAuditNode)) openNode(*node);
    Edit54Change();
}

void TForm_NewXtwh::Edit54Change() {
    search(Edit54, auditFilter);
}

// The current row's action with its whole before and after values, which the grid's cells
// show only in part.
void TForm_NewXtwh::showAuditDetail() {
    if (!isAuditNode(Edit15->text())) return;
    if (!ADO_Xtwh->isActive() || ADO_Xtwh->isEmpty()) {
        Memo1->clear();
        return;
    }
    const auto value = [this](const char* title) {
        return ADO_Xtwh->fieldByName(QString::fromUtf8(title)).asString();
    };
    Memo1->setPlainText(value("时间") + u' ' + value("用户") + u' ' + value("操作") + u' ' + value("表名") +
                        u' ' + value("主键") + QStringLiteral("\n修改前：\n") + value("修改前") +
                        QStringLiteral("\n修改后：\n") + value("修改后"));
}

// Nothing of the trail can be changed here: only 导出 stays, and the note area shows the
// current row in full.
void TForm_NewXtwh::showAuditNode() {
    setEditingButtonsEnabled(false);
    AdvToolBarButton5->setEnabled(true);
    GroupBox1->setTitle(QStringLiteral("详细内容"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    GroupBox1->show();
    showAuditDetail();
}
