// The pages "浏览处方" and "历史处方": stored lines by time range, by patient name or by
// number in the shared list set ADO_CX, and "复制" of the selected rows into ADO_COPY for
// pasting into the prescription being written.
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "db/DataSet.h"
#include "db/Quote.h"
#include "prescription/TForm_CFLR.h"
#include "ui/DataGrid.h"
#include "ui/MaskEdit.h"

namespace {

// The columns a copied line carries into the prescription it is pasted into; number, group,
// line number and header come from that prescription.
const char* const kDrugColumns[] = {"CFLR", "GG", "YYFS", "ZXPL", "YCJL", "JLDW",
                                    "ZYFS", "SL", "SLDW", "LSDJ", "JE",   "YPFL"};

}  // namespace

// A page shown runs its search: the browse page as its "浏览" does, the history page with
// the header's patient name as its search text.
void TForm_CFLR::AdvOfficePager1Change() {
    QWidget* page = AdvOfficePager1->currentWidget();
    if (page == AdvOfficePager12) {
        BitBtn1Click();
    } else if (page == AdvOfficePager13) {
        Edit15->setText(Edit1->text());
        BitBtn2Click();
    }
}

// The lines saved from the start to the end time, both included. The times are compared
// as date-times, so an index on CreateDate serves the range.
void TForm_CFLR::BitBtn1Click() {
    ADO_CX->close();
    ADO_CX->setSql(
        QStringLiteral("SELECT * FROM MZ_CFXX where  Format(CreateDate,'yyyy-mm-dd hh:mm:ss')  >=") +
        db::quote(MaskEdit1->text()) + QStringLiteral(" and ") +
        QStringLiteral(" Format(CreateDate,'yyyy-mm-dd hh:mm:ss')  <=") + db::quote(MaskEdit2->text()) +
        QStringLiteral(" ") + QStringLiteral(" ORDER BY MZCFH,MAINFZH,SUBFZH"));
    ADO_CX->open();
    DBGridEh2->setDataSource(DataSource_CX);
}

// The lines stored under exactly the typed name, or exactly the typed number.
void TForm_CFLR::BitBtn2Click() {
    ADO_CX->close();
    if (RadBut1->isChecked())
        ADO_CX->setSql(QStringLiteral("SELECT * FROM MZ_CFXX WHERE MZNAME=") + db::quote(Edit15->text()) +
                       QStringLiteral(" ") + QStringLiteral(" ORDER BY MZCFH,MAINFZH,SUBFZH"));
    else
        ADO_CX->setSql(QStringLiteral("SELECT * FROM MZ_CFXX WHERE MZCFH=") + db::quote(Edit15->text()) +
                       QStringLiteral(" "));
    ADO_CX->open();
    DBGridEh3->setDataSource(DataSource_CX);
}

void TForm_CFLR::N13Click() {
    copySelectedLines(DBGridEh2);
}

void TForm_CFLR::N7Click() {
    copySelectedLines(DBGridEh3);
}

// ADO_COPY is emptied, then takes the drug columns of every selected row, trimmed. It is
// never written to the database.
void TForm_CFLR::copySelectedLines(ui::DataGrid* list) {
    ADO_COPY->close();
    ADO_COPY->setSql(QStringLiteral("select * from  MZ_CFXX  where 1=2 "));
    ADO_COPY->open();
    if (list->dataSet() != ADO_CX) return;
    const QList<db::DataSet::Bookmark> selected = list->selectedBookmarks();
    for (db::DataSet::Bookmark row : selected) {
        ADO_CX->gotoBookmark(row);
        ADO_COPY->append();
        for (const char* name : kDrugColumns) {
            const QString field = QString::fromLatin1(name);
            ADO_COPY->fieldByName(field).setAsString(ADO_CX->fieldByName(field).asString().trimmed());
        }
        // Where the line came from, so that a paste keeps its group together.
        for (const char* name : {"MZCFH", "MAINFZH"}) {
            const QString field = QString::fromLatin1(name);
            ADO_COPY->fieldByName(field).setAsString(ADO_CX->fieldByName(field).asString());
        }
        ADO_COPY->post();
    }
}
