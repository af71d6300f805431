// The drug, route and frequency lookup lists under the line grid: loading, the category
// buttons, the search filters, the picks into the current line and the mouse wheel.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Quote.h"
#include "prescription/EventHook.h"
#include "prescription/TForm_CFLR.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"

namespace {

// Builds a read-only grid that selects whole rows, and gives the page a margin-free vertical
// layout holding only that grid. Because it installs the page's layout, it is called once per
// page.
ui::DataGrid* makeLookupGrid(QWidget* page, const char* name, const QList<ui::GridColumn>& columns) {
    auto* grid = new ui::DataGrid(page);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumns(columns);
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    return grid;
}

// Field names are read as Latin-1 and titles as UTF-8, since the titles carry Chinese text.
ui::GridColumn column(const char* field, const char* title, int width) {
    return ui::GridColumn{QString::fromLatin1(field), QString::fromUtf8(title), width, true, {}};
}

QRadioButton* makeCategoryButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QRadioButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// ---------------------------------------------------------------- construction

void TForm_CFLR::createLookupLists() {
    PageControl1 = new QTabWidget(Splitter2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));

    // The drug grid's field names are columns of the MZ_MZYF rows that loadCatalogue reads. Those
    // of the route and frequency grids are columns of MZ_YYFS and MZ_ZXPL.
    DBGrid1 = makeLookupGrid(
        TabSheet1, "DBGrid1",
        {column("DM", "代码", 56), column("PYM", "拼音码", 110), column("YPMC", "药品名称", 140),
         column("YPBM", "药品别名", 96), column("GG", "规格", 84), column("JLDW", "剂量单位", 60),
         column("LSDW", "零售单位", 60), column("YPFL", "药品分类", 60), column("LSDJ", "单价", 50)});
    DBGrid1->setToolTip(QStringLiteral("双击也可以录入药品项目"));
    DBGrid2 = makeLookupGrid(
        TabSheet2, "DBGrid2",
        {column("DM", "代码", 64), column("PYM", "拼音码", 84), column("YYFS", "用药方式", 150)});
    DBGrid3 = makeLookupGrid(
        TabSheet3, "DBGrid3",
        {column("DM", "代码", 64), column("PYM", "拼音码", 84), column("ZXPL", "执行频率", 150)});

    PageControl1->addTab(TabSheet1, QStringLiteral("药品信息"));
    PageControl1->addTab(TabSheet2, QStringLiteral("用药方式"));
    PageControl1->addTab(TabSheet3, QStringLiteral("执行频率"));
}

void TForm_CFLR::createCategoryPanel() {
    AdvOfficePager2 = new QTabWidget(Splitter2);
    AdvOfficePager2->setObjectName(QStringLiteral("AdvOfficePager2"));
    AdvOfficePager21 = new QWidget(AdvOfficePager2);
    AdvOfficePager21->setObjectName(QStringLiteral("AdvOfficePager21"));
    auto* layout = new QVBoxLayout(AdvOfficePager21);
    layout->setContentsMargins(10, 8, 8, 8);
    layout->setSpacing(8);
    // All four buttons share AdvOfficePager21 as parent, so as auto-exclusive radio buttons at
    // most one is checked. catalogueSql tests them in the order RadB2, RadB3, RadB4 and otherwise
    // reads the whole catalogue.
    RadB1 = makeCategoryButton(AdvOfficePager21, "RadB1", "显示全部药品");
    RadB2 = makeCategoryButton(AdvOfficePager21, "RadB2", "只显示西药");
    RadB3 = makeCategoryButton(AdvOfficePager21, "RadB3", "只显示中成药");
    RadB4 = makeCategoryButton(AdvOfficePager21, "RadB4", "只显示中草药");
    // RadB1 starts checked, so the first load reads every drug.
    RadB1->setChecked(true);
    // Label20 receives the drug count from showCatalogueCount.
    Label20 = new QLabel(AdvOfficePager21);
    Label20->setObjectName(QStringLiteral("Label20"));
    for (QWidget* control : std::initializer_list<QWidget*>{RadB1, RadB2, RadB3, RadB4, Label20})
        layout->addWidget(control);
    layout->addStretch();
    AdvOfficePager2->addTab(AdvOfficePager21, QStringLiteral("药品显示"));
}

void TForm_CFLR::connectLookup() {
    connect(RadB1, &QRadioButton::clicked, this, ui::guarded(this, &TForm_CFLR::RadB1Click));
    connect(RadB2, &QRadioButton::clicked, this, ui::guarded(this, &TForm_CFLR::RadB2Click));
    connect(RadB3, &QRadioButton::clicked, this, ui::guarded(this, &TForm_CFLR::RadB3Click));
    connect(RadB4, &QRadioButton::clicked, this, ui::guarded(this, &TForm_CFLR::RadB4Click));
    connect(Edit3, &QLineEdit::textChanged, this, ui::guarded(this, &TForm_CFLR::Edit3Change));
    connect(Edit5, &QLineEdit::textChanged, this, ui::guarded(this, &TForm_CFLR::Edit5Change));
    connect(Edit6, &QLineEdit::textChanged, this, ui::guarded(this, &TForm_CFLR::Edit6Change));
    connect(DBGrid1, &ui::DataGrid::cellDoubleClicked, this, ui::guarded(this, &TForm_CFLR::DBGrid1DblClick));
    connect(DBGrid2, &ui::DataGrid::cellDoubleClicked, this, ui::guarded(this, &TForm_CFLR::DBGrid2DblClick));
    connect(DBGrid3, &ui::DataGrid::cellDoubleClicked, this, ui::guarded(this, &TForm_CFLR::DBGrid3DblClick));

    // The hook sits on the whole application, so it sees the events of every widget. The lambda
    // passes only wheel events on and returns false for all others. handled stays false unless
    // ApplicationEvents1Message sets it.
    m_applicationEvents = new prescription::EventHook(
        [this](QObject*, QEvent* event) {
            bool handled = false;
            if (event->type() == QEvent::Wheel) ApplicationEvents1Message(event, handled);
            return handled;
        },
        this);
    qApp->installEventFilter(m_applicationEvents);
}

// ---------------------------------------------------------------- loading

// Each list is read once here and then only filtered in the window while the doctor types.
void TForm_CFLR::loadLookupLists() {
    // The catalogue is loaded first, which also refreshes the count label, then the routes and
    // frequencies. Each set is closed before its query text changes and reopened after it, and
    // finally the drug tab is brought forward.
    loadCatalogue();
    ADO_YYFS->close();
    ADO_YYFS->setSql(QStringLiteral("SELECT * FROM MZ_YYFS"));
    ADO_YYFS->open();
    DBGrid2->setDataSource(DataSource_YYFS);
    ADO_ZXPL->close();
    ADO_ZXPL->setSql(QStringLiteral("SELECT * FROM MZ_ZXPL"));
    ADO_ZXPL->open();
    DBGrid3->setDataSource(DataSource_ZXPL);
    PageControl1->setCurrentWidget(TabSheet1);
}

// With RadB3 checked, for example, only rows whose YPFL is 中成药 are read. With none of RadB2 to
// RadB4 checked, every row of MZ_MZYF is read.
QString TForm_CFLR::catalogueSql() const {
    if (RadB2->isChecked()) return QStringLiteral("SELECT * FROM MZ_MZYF WHERE YPFL='西药'");
    if (RadB3->isChecked()) return QStringLiteral("SELECT * FROM MZ_MZYF WHERE YPFL='中成药' ");
    if (RadB4->isChecked()) return QStringLiteral("SELECT * FROM MZ_MZYF WHERE YPFL='中草药' ");
    return QStringLiteral("SELECT * FROM MZ_MZYF");
}

void TForm_CFLR::loadCatalogue() {
    ADO_MZYF->close();
    ADO_MZYF->setSql(catalogueSql());
    ADO_MZYF->open();
    // The count comes from recordCount right after the reopen, so it follows the category query
    // just run.
    showCatalogueCount();
    DBGrid1->setDataSource(DataSource_MZYF);
}

void TForm_CFLR::showCatalogueCount() {
    // For 250 rows the label reads 共计250个药品.
    Label20->setText(QStringLiteral("共计") + QString::number(ADO_MZYF->recordCount()) +
                     QStringLiteral("个药品"));
}

// Re-reads the catalogue only when the clicked button is checked, with the query that catalogueSql
// derives from whichever button that is.
void TForm_CFLR::categoryClicked(QRadioButton* button) {
    if (button->isChecked()) loadCatalogue();
}

void TForm_CFLR::RadB1Click() {
    categoryClicked(RadB1);
}

void TForm_CFLR::RadB2Click() {
    categoryClicked(RadB2);
}

void TForm_CFLR::RadB3Click() {
    categoryClicked(RadB3);
}

void TForm_CFLR::RadB4Click() {
    categoryClicked(RadB4);
}

// ---------------------------------------------------------------- search filters

// The typed text goes into the filter's literals with its apostrophes doubled, so that an
// apostrophe matches itself.

void TForm_CFLR::Edit3Change() {
    // Blank or whitespace-only text drops the filter and empties the box. Clearing whitespace
    // fires textChanged once more, and that pass finds empty text and returns here as well.
    const QString text = Edit3->text();
    if (text.trimmed().isEmpty()) {
        ADO_MZYF->setFiltered(false);
        Edit3->setText(QString());
        return;
    }
    const QString t = db::quoteFilter(text);
    // Filtering is switched off while the new expression is set and switched on again after it, on
    // every keystroke.
    ADO_MZYF->setFiltered(false);
    // The text may appear anywhere in the name, code, pinyin code, ZDYM or alias. Typing "ab"
    // gives "YPMC LIKE '%ab%' or DM LIKE '%ab%' ..." over all five fields, joined by or.
    ADO_MZYF->setFilter(QStringLiteral("YPMC LIKE '%") + t + QStringLiteral("%'  ") +
                        QStringLiteral(" or DM LIKE '%") + t + QStringLiteral("%'  ") +
                        QStringLiteral(" or PYM LIKE '%") + t + QStringLiteral("%'  ") +
                        QStringLiteral(" or ZDYM LIKE '%") + t + QStringLiteral("%'  ") +
                        QStringLiteral(" or YPBM LIKE '%") + t + QStringLiteral("%'  "));
    ADO_MZYF->setFiltered(true);
}

void TForm_CFLR::Edit5Change() {
    const QString text = Edit5->text();
    if (text.trimmed().isEmpty()) {
        ADO_YYFS->setFiltered(false);
        Edit5->setText(QString());
        return;
    }
    const QString t = db::quoteFilter(text);
    ADO_YYFS->setFiltered(false);
    // Only DM matches anywhere in the value. The PYM and YYFS patterns have no leading %, so they
    // match only values that start with the text: "k" matches a PYM of "kf" but not one of "tk".
    ADO_YYFS->setFilter(QStringLiteral("DM LIKE '%") + t + QStringLiteral("%'  ") +
                        QStringLiteral(" or PYM LIKE '") + t + QStringLiteral("%'  ") +
                        QStringLiteral(" or YYFS LIKE '") + t + QStringLiteral("%'  "));
    ADO_YYFS->setFiltered(true);
}

void TForm_CFLR::Edit6Change() {
    const QString text = Edit6->text();
    if (text.trimmed().isEmpty()) {
        ADO_ZXPL->setFiltered(false);
        Edit6->setText(QString());
        return;
    }
    const QString t = db::quoteFilter(text);
    ADO_ZXPL->setFiltered(false);
    // Same pattern as the route filter: DM matches anywhere, while PYM and ZXPL match only at the
    // start.
    ADO_ZXPL->setFilter(QStringLiteral("DM LIKE '%") + t + QStringLiteral("%'  ") +
                        QStringLiteral(" or PYM LIKE '") + t + QStringLiteral("%'  ") +
                        QStringLiteral(" or ZXPL LIKE '") + t + QStringLiteral("%'  "));
    ADO_ZXPL->setFiltered(true);
}

// ---------------------------------------------------------------- picks

// The highlighted catalogue row into the current line. An empty list gives empty texts;
// the quantity and the number of doses start at 1 either way.
void TForm_CFLR::copyDrugIntoLine() {
    // Each value is read from the highlighted catalogue row and trimmed.
    auto from = [this](const char* name) {
        return ADO_MZYF->fieldByName(QString::fromLatin1(name)).asString().trimmed();
    };
    // The drug name YPMC goes into the line's CFLR field, and further down the catalogue's retail
    // unit LSDW goes into SLDW.
    setLineText(QStringLiteral("CFLR"), from("YPMC"));
    setLineText(QStringLiteral("JLDW"), from("JLDW"));
    setLineText(QStringLiteral("SLDW"), from("LSDW"));
    setLineText(QStringLiteral("LSDJ"), from("LSDJ"));
    setLineText(QStringLiteral("GG"), from("GG"));
    setLineText(QStringLiteral("SL"), QStringLiteral("1"));
    setLineText(QStringLiteral("ZYFS"), QStringLiteral("1"));
    setLineText(QStringLiteral("YPFL"), from("YPFL"));
}

// Enter in "处方内容" picks the highlighted drug, except on a line that holds a drug the
// doctor has not searched past: that drug is kept, and Enter only walks on.
void TForm_CFLR::pickDrug() {
    // After a pick, m_drugSearched is false and CFLR is filled. A second Enter on the same line
    // therefore keeps the drug, unless the doctor searches again.
    if (keepsChosenDrug()) return;
    // The current line is put into edit mode before its fields are written.
    ADO_CFLR->edit();
    copyDrugIntoLine();
    Edit3->clear();
    m_drugSearched = false;
    PageControl1->setCurrentWidget(TabSheet2);
}

// True only when no search has happened since the last pick and the line's CFLR is not blank. An
// empty line always takes the highlighted drug.
bool TForm_CFLR::keepsChosenDrug() const {
    return !m_drugSearched && !ADO_CFLR->fieldByName(QStringLiteral("CFLR")).asString().trimmed().isEmpty();
}

// Unlike pickDrug there is no keep check: Enter always overwrites the route, then the frequency
// tab is shown.
void TForm_CFLR::pickRoute() {
    ADO_CFLR->edit();
    setLineText(QStringLiteral("YYFS"), ADO_YYFS->fieldByName(QStringLiteral("YYFS")).asString().trimmed());
    Edit5->clear();
    PageControl1->setCurrentWidget(TabSheet3);
}

void TForm_CFLR::pickFrequency() {
    ADO_CFLR->edit();
    setLineText(QStringLiteral("ZXPL"), ADO_ZXPL->fieldByName(QStringLiteral("ZXPL")).asString().trimmed());
    Edit6->clear();
    // The frequency is the last of the three choices, so the tab returns to the drugs for the next
    // line.
    PageControl1->setCurrentWidget(TabSheet1);
}

// A double click on a drug fills the current line and starts the next one in its group.
void TForm_CFLR::DBGrid1DblClick() {
    // A double click skips keepsChosenDrug, does not reset m_drugSearched and leaves the tab where
    // it is.
    ADO_CFLR->edit();
    copyDrugIntoLine();
    Edit3->clear();
    addLine(false);
}

void TForm_CFLR::DBGrid2DblClick() {
    // Writes the route without moving to another tab, unlike pickRoute.
    setLineText(QStringLiteral("YYFS"), ADO_YYFS->fieldByName(QStringLiteral("YYFS")).asString().trimmed());
    Edit5->clear();
}

void TForm_CFLR::DBGrid3DblClick() {
    setLineText(QStringLiteral("ZXPL"), ADO_ZXPL->fieldByName(QStringLiteral("ZXPL")).asString().trimmed());
    Edit6->clear();
}

// ---------------------------------------------------------------- moving in the lists

bool TForm_CFLR::lookupShown(QWidget* page) const {
    return PageControl1->currentWidget() == page;
}

void TForm_CFLR::moveInList(db::DataSet* list, int key) {
    // An inactive list is left alone. Down steps forward only when the list has rows, and every
    // other key steps back with prior.
    if (!list->isActive()) return;
    if (key == Qt::Key_Down) {
        if (list->recordCount() > 0) list->next();
    } else {
        list->prior();
    }
}

void TForm_CFLR::showLookupPageFor(const QString& field) {
    // The match is case-insensitive: "cflr", "yyfs" or "zxpl" bring up the drug, route or
    // frequency tab. Any other field name leaves the tab as it is.
    if (field.compare(QLatin1String("CFLR"), Qt::CaseInsensitive) == 0)
        PageControl1->setCurrentWidget(TabSheet1);
    else if (field.compare(QLatin1String("YYFS"), Qt::CaseInsensitive) == 0)
        PageControl1->setCurrentWidget(TabSheet2);
    else if (field.compare(QLatin1String("ZXPL"), Qt::CaseInsensitive) == 0)
        PageControl1->setCurrentWidget(TabSheet3);
}

void TForm_CFLR::ApplicationEvents1Message(QEvent* event, bool& handled) {
    // Wheel events count only while the drug grid has focus. Then the result of m_wheel.step
    // decides whether the event is reported as handled.
    if (event->type() != QEvent::Wheel || !DBGrid1->hasFocus()) return;
    handled = m_wheel.step(static_cast<QWheelEvent*>(event), DBGrid1);
}
