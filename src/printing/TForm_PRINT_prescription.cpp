// Which prescription an action prints, and what the prescription window gets back: its
// lines read again with their new marks, and the total handed to the report.
#include <QLineEdit>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "prescription/TForm_CFLR.h"
#include "printing/PrintMessages.h"
#include "printing/TForm_PRINT.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"

// Actions of the lists take the listed prescription; the others the one the window shows.
bool TForm_PRINT::takeNumber(bool fromList, QString& number) {
    if (!fromList) return takeShownNumber(number);
    PrintCFH = listNumber();
    number = PrintCFH;
    return true;
}

// The number of the current row of the browse or history list; empty when the list shows
// nothing, which then prints as a prescription without lines.
QString TForm_PRINT::listNumber() const {
    db::DataSet* list = m_prescription ? m_prescription->ADO_CX : nullptr;
    if (!list || !list->isActive() || list->isEmpty()) return {};
    return list->fieldByName(QStringLiteral("MZCFH")).asString();
}

// The prescription in the window, as stored: its number is the one in "处方号". Work not
// yet saved is never printed nor replaced by the stored lines: the doctor saves first.
bool TForm_PRINT::takeShownNumber(QString& number) {
    TForm_CFLR* window = m_prescription;
    if (!window || window->Edit1->text().trimmed().isEmpty() || !window->ADO_CFLR->isActive() ||
        window->ADO_CFLR->isEmpty()) {
        ui::showInfo(printing::messages::nothingToPrint());
        return false;
    }
    if (window->ADO_CFLR->hasPendingChanges() || window->ADO_PatInf->hasPendingChanges()) {
        ui::showInfo(printing::messages::notSaved());
        return false;
    }
    PrintCFH = window->Edit14->text().trimmed();
    number = PrintCFH;
    return true;
}

// The prescription window shows the stored lines again, with the marks just written.
void TForm_PRINT::reloadPrescriptionLines(const QString& number) {
    TForm_CFLR* window = m_prescription;
    if (!window) return;
    window->ADO_CFLR->close();
    window->ADO_CFLR->setSql(u"SELECT * FROM MZ_CFXX where MZCFH="_qs + db::quote(number) +
                             u" ORDER BY MAINFZH,SUBFZH "_qs);
    window->ADO_CFLR->open();
    window->DataSource_CFLR->setDataSet(window->ADO_CFLR);
    window->DBGridEh1->setDataSource(window->DataSource_CFLR);
}

// The total of the amounts; empty when no line has one.
void TForm_PRINT::computeTotal(const QString& number) {
    const auto sum =
        db::openQuery(u"SELECT SUM(JE) AS JE1 FROM MZ_CFXX where MZCFH="_qs + db::quote(number) + u"  "_qs);
    sum->first();
    PrintZJE = sum->isEmpty() ? QString() : sum->fieldByName(QStringLiteral("JE1")).asString();
}
