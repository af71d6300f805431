// The line grid: its columns and footer, adding and numbering lines, the Enter walk
// through a line, the amount computation and pasting copied lines.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "prescription/EventHook.h"
#include "prescription/TForm_CFLR.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"

namespace {

const QChar kEnter(13);
const QChar kTab(9);
const QString kHerbs = QStringLiteral("中草药");

bool isField(const QString& field, const char* name) {
    return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QList<ui::GridColumn> lineColumns() {
    auto column = [](const char* field, const char* title, int width) {
        return ui::GridColumn{QString::fromLatin1(field), QString::fromUtf8(title), width, false, {}};
    };
    return {column("SUBFZH", "序号", 36),   column("MAINFZH", "组号", 36),  column("CFLR", "处方内容", 150),
            column("GG", "规格", 84),       column("YYFS", "用药方式", 60), column("ZXPL", "执行频率", 60),
            column("YCJL", "一次剂量", 60), column("JLDW", "剂量单位", 60), column("ZYFS", "中药副数", 60),
            column("SL", "领用总量", 60),   column("SLDW", "总量单位", 60), column("LSDJ", "单价", 48),
            column("JE", "金额", 60)};
}

// The character a key gives, as the key-press handlers see it; null for keys that give none.
QChar characterOf(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return kEnter;
    if (event->key() == Qt::Key_Tab) return kTab;
    return event->text().isEmpty() ? QChar() : event->text().at(0);
}

// The keys whose release copies the cell's text into the search holder: digits, letters,
// Delete and Backspace.
bool editsSearchText(int key) {
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z) ||
           key == Qt::Key_Delete || key == Qt::Key_Backspace;
}

}  // namespace

// ---------------------------------------------------------------- construction

void TForm_CFLR::createLinePage() {
    AdvOfficePager11 = new QWidget(this);
    AdvOfficePager11->setObjectName(QStringLiteral("AdvOfficePager11"));
    auto* layout = new QVBoxLayout(AdvOfficePager11);
    layout->setContentsMargins(2, 2, 2, 2);
    Splitter1 = new QSplitter(Qt::Vertical, AdvOfficePager11);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    createLineGrid();
    Splitter1->addWidget(DBGridEh1);
    Splitter2 = new QSplitter(Qt::Horizontal, Splitter1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);
    createLookupLists();
    createCategoryPanel();
    Splitter2->addWidget(PageControl1);
    Splitter2->addWidget(AdvOfficePager2);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    Splitter2->setSizes({730, 140});
    Splitter1->addWidget(Splitter2);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({230, 210});
    layout->addWidget(Splitter1);
}

void TForm_CFLR::createLineGrid() {
    DBGridEh1 = new ui::DataGrid(Splitter1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(lineColumns());
    DBGridEh1->setMultiSelect(true);
    DBGridEh1->setToolTip(QStringLiteral("输入药品名称的第一个拼音字母，按上键选择，然后按回车键即可录入"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N2 = PopupMenu1->addAction(QStringLiteral("粘贴"));
    N2->setObjectName(QStringLiteral("N2"));
    PopupMenu1->addSeparator();
    N4 = PopupMenu1->addAction(QStringLiteral("存为模板"));
    N4->setObjectName(QStringLiteral("N4"));
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TForm_CFLR::connectLines() {
    DBGridEh1->setKeyPressHandler([this](QKeyEvent* event) {
        QChar key = characterOf(event);
        if (key.isNull()) return false;
        DBGridEh1KeyPress(key);
        return key.isNull();
    });
    DBGridEh1->setKeyDownHandler([this](QKeyEvent* event) {
        int key = event->key();
        DBGridEh1KeyDown(key);
        return key == 0;
    });
    DBGridEh1->setKeyUpHandler([this](QKeyEvent* event) {
        int key = event->key();
        DBGridEh1KeyUp(key);
        return key == 0;
    });
    connect(DBGridEh1, &ui::DataGrid::cellClicked, this,
            ui::guarded([this](int, const QString& field) { DBGridEh1CellClick(field); }));
    connect(DBGridEh1, &ui::DataGrid::columnEntered, this, ui::guarded(this, &TForm_CFLR::DBGridEh1ColEnter));
    connect(DBGridEh1, &ui::DataGrid::columnExited, this, ui::guarded(this, &TForm_CFLR::DBGridEh1ColExit));
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(at)); });
    // A grid without rows has no cell to click: a click into it counts as a click on the
    // current column, which begins a line.
    auto* emptyGridClicks = new prescription::EventHook(
        [this](QObject*, QEvent* event) {
            if (event->type() == QEvent::MouseButtonPress && ADO_CFLR->isActive() && ADO_CFLR->isEmpty())
                DBGridEh1CellClick(DBGridEh1->currentField());
            return false;
        },
        this);
    emptyGridClicks->watch(DBGridEh1->viewport());
    connect(N2, &QAction::triggered, this, ui::guarded(this, &TForm_CFLR::N2Click));
    connect(N4, &QAction::triggered, this, ui::guarded(this, &TForm_CFLR::N4Click));
}

// ---------------------------------------------------------------- adding lines

void TForm_CFLR::ADVTB6Click() {
    addLine(true);
}

// A new line at the end, in the group of the line that was current, with the next line
// number of the prescription and the header as it stands.
void TForm_CFLR::addLine(bool showDrugPage) {
    commitCellEditor();
    ADO_CFLR->edit();
    CurMAINFZH = ADO_CFLR->fieldByName(QStringLiteral("MAINFZH")).asInteger();
    CurSUBFZH = CurSUBFZH + 1;
    ADO_CFLR->append();
    fillNewLine();
    setLineText(QStringLiteral("CFLR"), QString());
    DBGridEh1->setCurrentField(QStringLiteral("MAINFZH"));
    DBGridEh1->setFocus();
    clearSearchHolders();
    if (showDrugPage) PageControl1->setCurrentWidget(TabSheet1);
}

// The number, the group, the line number and the header copy of a line just appended.
void TForm_CFLR::fillNewLine() {
    setLineText(QStringLiteral("MZCFH"), Edit14->text());
    ADO_CFLR->fieldByName(QStringLiteral("MAINFZH")).setAsInteger(CurMAINFZH);
    ADO_CFLR->fieldByName(QStringLiteral("SUBFZH")).setAsInteger(CurSUBFZH);
    setLineText(QStringLiteral("MZNAME"), Edit1->text());
    setLineText(QStringLiteral("MZSEX"), ComboBox1->currentText());
    setLineText(QStringLiteral("MZAGEONE"), Edit2->text());
    setLineText(QStringLiteral("MZAGETWO"), Edit13->text());
    setLineText(QStringLiteral("MZWEIGHT"), Edit10->text());
    setLineText(QStringLiteral("MZADDRESS"), Edit11->text());
    setLineText(QStringLiteral("MZTEL"), Edit12->text());
    setLineText(QStringLiteral("MZDIAGNOSIS"), Edit7->text());
}

void TForm_CFLR::clearSearchHolders() {
    for (QLineEdit* edit : {Edit3, Edit4, Edit5, Edit6, Edit8}) edit->clear();
}

void TForm_CFLR::setLineText(const QString& field, const QString& text) {
    ADO_CFLR->fieldByName(field).setAsString(text);
}

// Paste: every held line is appended with its drug columns, in the group of the line
// current before it and with the next line numbers. The held lines stay held.
void TForm_CFLR::N2Click() {
    if (!ADO_COPY->isActive() || ADO_COPY->isEmpty()) return;
    commitCellEditor();
    static const char* const drugColumns[] = {"CFLR", "GG", "YYFS", "ZXPL", "YCJL", "JLDW",
                                              "ZYFS", "SL", "SLDW", "LSDJ", "JE",   "YPFL"};
    ADO_COPY->first();
    while (!ADO_COPY->eof()) {
        ADO_CFLR->edit();
        CurMAINFZH = ADO_CFLR->fieldByName(QStringLiteral("MAINFZH")).asInteger();
        ADO_CFLR->append();
        for (const char* name : drugColumns) {
            const QString field = QString::fromLatin1(name);
            setLineText(field, ADO_COPY->fieldByName(field).asString().trimmed());
        }
        CurSUBFZH = CurSUBFZH + 1;
        fillNewLine();
        DBGridEh1->setCurrentField(QStringLiteral("MAINFZH"));
        DBGridEh1->setFocus();
        clearSearchHolders();
        ADO_CFLR->post();
        ADO_COPY->next();
    }
}

// ---------------------------------------------------------------- keys

// Enter picks or adds by the column, then walks right: over "规格" from "处方内容", else
// one column. An Enter typed while a cell's editor is open first puts the typed text into
// the line, then walks the same way.
void TForm_CFLR::DBGridEh1KeyPress(QChar& key) {
    if (key == kEnter) {
        commitCellEditor();
        const QString field = DBGridEh1->currentField();
        if (isField(field, "CFLR"))
            pickDrug();
        else if (isField(field, "YYFS"))
            pickRoute();
        else if (isField(field, "ZXPL"))
            pickFrequency();
        else if (isField(field, "JLDW") || isField(field, "SL"))
            ADO_CFLR->edit();
        else if (isField(field, "JE"))
            addLine(true);
    }
    if (key == kTab) {
        key = QChar();
    } else if (key == kEnter) {
        key = QChar();
        moveColumnRight(isField(DBGridEh1->currentField(), "CFLR") ? 2 : 1);
    }
}

// Up and Down move in the lookup list shown, never between lines.
void TForm_CFLR::DBGridEh1KeyDown(int& key) {
    if (key != Qt::Key_Up && key != Qt::Key_Down) return;
    if (lookupShown(TabSheet1))
        moveInList(ADO_MZYF, key);
    else if (lookupShown(TabSheet2))
        moveInList(ADO_YYFS, key);
    else if (lookupShown(TabSheet3))
        moveInList(ADO_ZXPL, key);
    key = 0;
}

// What is typed into a drug, route or frequency cell narrows its list.
void TForm_CFLR::DBGridEh1KeyUp(int& key) {
    if (!editsSearchText(key)) return;
    const QString field = DBGridEh1->currentField();
    if (isField(field, "CFLR") && lookupShown(TabSheet1))
        Edit3->setText(cellEditorText());
    else if (isField(field, "YYFS"))
        Edit5->setText(cellEditorText());
    else if (isField(field, "ZXPL"))
        Edit6->setText(cellEditorText());
}

void TForm_CFLR::DBGridEh1CellClick(const QString& field) {
    showLookupPageFor(field);
    computeLine();
}

void TForm_CFLR::DBGridEh1ColEnter() {
    computeLine();
}

void TForm_CFLR::DBGridEh1ColExit() {
    computeLine();
}

void TForm_CFLR::DataSource_CFLRUpdateData() {
    computeLine();
}

// The text of the open cell editor, else the current cell's text.
QString TForm_CFLR::cellEditorText() const {
    if (DBGridEh1->isEditing()) return DBGridEh1->editorText();
    const QString field = DBGridEh1->currentField();
    return field.isEmpty() || !ADO_CFLR->isActive() ? QString() : ADO_CFLR->fieldByName(field).asString();
}

// Puts the open editor's text into the line. A text the column cannot take stops here
// with the data layer's message, the editor still open for correction.
void TForm_CFLR::commitCellEditor() {
    if (!DBGridEh1->isEditing()) return;
    const QString field = DBGridEh1->currentField();
    const QString text = DBGridEh1->editorText();
    db::Field target = ADO_CFLR->fieldByName(field);
    if (target.asString() != text) target.setAsString(text);
    DBGridEh1->cancelEditor();
}

void TForm_CFLR::moveColumnRight(int by) {
    const int count = DBGridEh1->model()->columnCount();
    if (count == 0) return;
    const int column = std::min(DBGridEh1->columnOf(DBGridEh1->currentField()) + by, count - 1);
    DBGridEh1->setCurrentField(DBGridEh1->fieldAt(std::max(column, 0)));
}

// ---------------------------------------------------------------- computation

// The amount of the current line; for a herb the quantity first, from the dose per 付
// and the number of 付. Empty values count as 0; nothing is rounded.
void TForm_CFLR::computeLine() {
    if (!ADO_CFLR->isActive()) return;
    ADO_CFLR->edit();
    auto number = [this](const char* name) {
        return ADO_CFLR->fieldByName(QString::fromLatin1(name)).asFloat();
    };
    if (ADO_CFLR->fieldByName(QStringLiteral("YPFL")).asString().trimmed() == kHerbs)
        ADO_CFLR->fieldByName(QStringLiteral("SL")).setAsFloat(number("YCJL") * number("ZYFS"));
    ADO_CFLR->fieldByName(QStringLiteral("JE")).setAsFloat(number("SL") * number("LSDJ"));
}
