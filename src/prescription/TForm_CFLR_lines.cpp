// The line grid: its columns and footer, adding and numbering lines, the Enter walk
// through a line, the amount computation and pasting copied lines.
#include <QComboBox>
#include <QHash>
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
        if (lineGridKey(event)) return true;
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
    // Another line current: its drug is kept until the doctor searches again, and the
    // lookup list of the column is shown, as when the doctor came there by the keyboard.
    connect(ADO_CFLR, &db::DataSet::currentRowChanged, this, [this] {
        m_drugSearched = false;
        showLookupPageFor(DBGridEh1->currentField());
    });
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

// Paste: the held lines are added with their drug columns and the next line numbers. Lines
// that shared a group where they were copied share one here: the first copied group goes
// on in the group of the current line, each further one takes the next free group number.
// An empty last line (the one a new prescription starts with) takes the first held line.
// The held lines stay held.
void TForm_CFLR::N2Click() {
    if (!ADO_COPY->isActive() || ADO_COPY->isEmpty()) return;
    commitCellEditor();
    static const char* const drugColumns[] = {"CFLR", "GG", "YYFS", "ZXPL", "YCJL", "JLDW",
                                              "ZYFS", "SL", "SLDW", "LSDJ", "JE",   "YPFL"};
    ADO_CFLR->edit();
    const int currentGroup = ADO_CFLR->fieldByName(QStringLiteral("MAINFZH")).asInteger();
    int nextGroup = std::max(highestGroup(), currentGroup) + 1;
    bool fillCurrent = ADO_CFLR->recNo() == ADO_CFLR->recordCount() && lineText(QStringLiteral("CFLR")).trimmed().isEmpty();
    QHash<QString, int> groups;  // copied prescription and group -> group here
    ADO_COPY->first();
    while (!ADO_COPY->eof()) {
        const QString copiedGroup = ADO_COPY->fieldByName(QStringLiteral("MZCFH")).asString() + u'/' +
                                    ADO_COPY->fieldByName(QStringLiteral("MAINFZH")).asString();
        if (!groups.contains(copiedGroup)) groups.insert(copiedGroup, groups.isEmpty() ? currentGroup : nextGroup++);
        CurMAINFZH = groups.value(copiedGroup);
        int lineNumber = 0;
        if (fillCurrent) {
            lineNumber = ADO_CFLR->fieldByName(QStringLiteral("SUBFZH")).asInteger();
            fillCurrent = false;
        } else {
            ADO_CFLR->append();
            lineNumber = ++CurSUBFZH;
        }
        for (const char* name : drugColumns) {
            const QString field = QString::fromLatin1(name);
            setLineText(field, ADO_COPY->fieldByName(field).asString().trimmed());
        }
        fillNewLine();
        ADO_CFLR->fieldByName(QStringLiteral("SUBFZH")).setAsInteger(lineNumber);
        ADO_CFLR->post();
        ADO_COPY->next();
    }
    DBGridEh1->setCurrentField(QStringLiteral("MAINFZH"));
    DBGridEh1->setFocus();
    clearSearchHolders();
}

int TForm_CFLR::highestGroup() const {
    const int column = ADO_CFLR->fieldIndex(QStringLiteral("MAINFZH"));
    int highest = 0;
    for (int row = 0; row < ADO_CFLR->recordCount(); ++row)
        highest = std::max(highest, ADO_CFLR->valueAt(row, column).toInt());
    return highest;
}

QString TForm_CFLR::lineText(const QString& field) const {
    return ADO_CFLR->fieldByName(field).asString();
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

// The line grid's own keys, before the walk and the lookup lists have them; true when the
// key was used here:
// - Ctrl+Enter adds the next line and goes to its "处方内容", from any cell;
// - Ctrl+Up and Ctrl+Down move between lines (Up and Down stay with the lookup lists);
// - a letter typed into "序号" or "组号", or into a grid without lines, starts the drug
//   search in "处方内容" (of a new line when there is none);
// - Esc on a new line that holds a drug keeps the line (the grid would drop it).
bool TForm_CFLR::lineGridKey(QKeyEvent* event) {
    if (!ADO_CFLR->isActive()) return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (modifiers == Qt::ControlModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        addLine(true);
        DBGridEh1->setCurrentField(QStringLiteral("CFLR"));
        return true;
    }
    if (modifiers == Qt::ControlModifier && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        moveToLine(key);
        return true;
    }
    const QString text = event->text();
    const bool letter = (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier && text.size() == 1 && text.at(0).isLetter();
    const QString field = DBGridEh1->currentField();
    if (letter && (ADO_CFLR->isEmpty() || isField(field, "MAINFZH") || isField(field, "SUBFZH"))) {
        if (ADO_CFLR->isEmpty()) startFirstLine();
        typeIntoDrugCell(text);
        return true;
    }
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier && !DBGridEh1->isEditing() &&
        ADO_CFLR->state() == db::DataSet::State::Insert && !lineText(QStringLiteral("CFLR")).trimmed().isEmpty()) {
        ADO_CFLR->post();
        return true;
    }
    return false;
}

// The editor of "处方内容" opened with the text typed so far; its release feeds the search.
void TForm_CFLR::typeIntoDrugCell(const QString& text) {
    commitCellEditor();
    DBGridEh1->setCurrentField(QStringLiteral("CFLR"));
    DBGridEh1->startEditing();
    DBGridEh1->setEditorText(text);
}

void TForm_CFLR::moveToLine(int key) {
    commitCellEditor();
    if (key == Qt::Key_Up)
        ADO_CFLR->prior();
    else
        ADO_CFLR->next();
}

// A grid without lines (all deleted, or dropped by 取消): the line begun is numbered as
// one added by 增加, in the group last used (group 1 when there was none).
void TForm_CFLR::startFirstLine() {
    CurMAINFZH = std::max(CurMAINFZH, 1);
    CurSUBFZH = CurSUBFZH + 1;
    ADO_CFLR->edit();
    fillNewLine();
    setLineText(QStringLiteral("CFLR"), QString());
    clearSearchHolders();
    PageControl1->setCurrentWidget(TabSheet1);
}

// Up and Down move in the lookup list shown, never between lines.
void TForm_CFLR::DBGridEh1KeyDown(int& key) {
    if (key != Qt::Key_Up && key != Qt::Key_Down) return;
    if (lookupShown(TabSheet1)) {
        moveInList(ADO_MZYF, key);
        m_drugSearched = true;
    } else if (lookupShown(TabSheet2))
        moveInList(ADO_YYFS, key);
    else if (lookupShown(TabSheet3))
        moveInList(ADO_ZXPL, key);
    key = 0;
}

// What is typed into a drug, route or frequency cell narrows its list.
void TForm_CFLR::DBGridEh1KeyUp(int& key) {
    if (!editsSearchText(key)) return;
    const QString field = DBGridEh1->currentField();
    if (isField(field, "CFLR") && lookupShown(TabSheet1)) {
        Edit3->setText(cellEditorText());
        m_drugSearched = true;
    } else if (isField(field, "YYFS"))
        Edit5->setText(cellEditorText());
    else if (isField(field, "ZXPL"))
        Edit6->setText(cellEditorText());
}

void TForm_CFLR::DBGridEh1CellClick(const QString& field) {
    showLookupPageFor(field);
    computeLine();
}

// A column entered shows its lookup list, by the keyboard as by a click; a drug the line
// holds is kept until the doctor searches again.
void TForm_CFLR::DBGridEh1ColEnter() {
    m_drugSearched = false;
    showLookupPageFor(DBGridEh1->currentField());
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
