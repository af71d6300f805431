// The herbal form ("门诊中草药处方"): three herbs to a printed row, made in the scratch
// table MZ_CFXX_PRN.
#include "db/Connection.h"
#include "db/DataSet.h"
#include "printing/HerbalScratch.h"
#include "printing/PatientName.h"
#include "printing/PrintMessages.h"
#include "printing/TForm_PRINT.h"
#include "report/DefaultTemplates.h"
#include "ui/Messages.h"

// Touches no bracket mark.
void TForm_PRINT::printHerbal(bool fromList) {
    QString number;
    if (!takeNumber(fromList, number)) return;
    db::Connection& connection = db::Connection::shared();
    std::unique_ptr<db::DataSet> rows =
        printing::HerbalScratch(connection).fill(number, printing::PatientName::printed(connection));
    if (!rows) {
        ui::showInfo(printing::messages::notSaved());
        return;
    }
    if (!fromList) reloadPrescriptionLines(number);
    m_rows = std::move(rows);
    computeTotal(number);
    m_facts = printing::PrescriptionFacts::read(number, connection);
    printForm(report::DefaultTemplates::herbalName());
}
