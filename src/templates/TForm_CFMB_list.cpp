// The template list: loading it under the owner choice, the search box, and opening the
// lines of the template clicked.
#include <QLineEdit>
#include <QRadioButton>

#include "app/LoggedInUser.h"
#include "db/DataSet.h"
#include "db/Quote.h"
#include "templates/TForm_CFMB.h"
#include "ui/DataGrid.h"

QString TForm_CFMB::listSql(bool ownOnly, const QString& department, const QString& userName) {
    QString sql = QStringLiteral("SELECT distinct MBBH,MBMC,PYM,ZDYM,HoldOperator FROM MZ_CFMB");
    if (ownOnly)
        sql += QStringLiteral(" WHERE HoldOperator IN (") + db::quote(department) + u',' +
               db::quote(userName) + QStringLiteral(",'全院')");
    return sql;
}

// 浏览: "自己" lists the templates of the logged-in department, of the logged-in user and
// of the whole hospital; "全部" lists every template. A search text typed stays in force.
void TForm_CFMB::ADVTB6Click() {
    ADO_CFMB->close();
    ADO_CFMB->setSql(listSql(RadioButton1->isChecked(), app::loggedInDepartment(), app::loggedInUserName()));
    ADO_CFMB->open();
    // Listed in the order they were saved in; the database returns distinct rows in no order.
    ADO_CFMB->setSort(QStringLiteral("MBBH"));
    DBGrid1->setDataSource(DataSource_CFMB);
}

void TForm_CFMB::RadioButton1Click() {
    ADVTB6Click();
}

void TForm_CFMB::RadioButton2Click() {
    ADVTB6Click();
}

void TForm_CFMB::Edit1Change() {
    applySearch(Edit1->text());
}

// Number contains the text; pinyin code, name or custom code begins with it. The text is
// used as typed, its apostrophes quoted, so it only ever matches itself.
QString TForm_CFMB::listFilter(const QString& quoted) {
    return QStringLiteral("MBBH LIKE '%") + quoted + QStringLiteral("%'  ") +
           QStringLiteral(" or PYM LIKE '") + quoted + QStringLiteral("%'  ") +
           QStringLiteral(" or MBMC LIKE '") + quoted + QStringLiteral("%'  ") +
           QStringLiteral(" or ZDYM LIKE '") + quoted + QStringLiteral("%'  ");
}

QString TForm_CFMB::lineFilter(const QString& quoted) {
    return QStringLiteral("MBBH LIKE '%") + quoted + QStringLiteral("%'  ") +
           QStringLiteral(" or MBMC LIKE '") + quoted + QStringLiteral("%'  ") +
           QStringLiteral(" or PYM LIKE '") + quoted + QStringLiteral("%'  ") +
           QStringLiteral(" or ZDYM LIKE '") + quoted + QStringLiteral("%'  ");
}

// Both filters work on the rows already read; the line filter also holds for lines opened
// later.
void TForm_CFMB::applySearch(const QString& text) {
    const bool empty = text.trimmed().isEmpty();
    if (!empty) {
        ADO_CFMB->setFilter(listFilter(db::quoteFilter(text)));
        ADO_CFMB->setFiltered(true);
    } else {
        ADO_CFMB->setFiltered(false);
        if (!Edit1->text().isEmpty()) Edit1->clear();
    }
    if (empty) {
        ADO_CFMBMX->setFiltered(false);
    } else {
        ADO_CFMBMX->setFilter(lineFilter(db::quoteFilter(text)));
        ADO_CFMBMX->setFiltered(true);
    }
}

// The lines of the template clicked, with any changes of the template open before dropped.
void TForm_CFMB::DBGrid1CellClick() {
    if (!ADO_CFMB->isActive() || ADO_CFMB->isEmpty()) return;
    const QString number = ADO_CFMB->fieldByName(QStringLiteral("MBBH")).asString();
    ADO_CFMBMX->close();
    ADO_CFMBMX->setSql(QStringLiteral("SELECT * FROM MZ_CFMB WHERE MBBH=") + db::quote(number) + u' ');
    ADO_CFMBMX->open();
    // The lines in the order they were stored, whatever order the database returns them in.
    ADO_CFMBMX->setSort(QStringLiteral("MBXH"));
    DBGridEh1->setDataSource(DataSource_CFMBMX);
}
