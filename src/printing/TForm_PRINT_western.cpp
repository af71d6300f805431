// The western and patent-drug form ("门诊中西药处方"): one printed line per drug, the
// lines of a group joined by a bracket.
#include "db/DataSet.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "printing/BracketMarker.h"
#include "printing/PatientName.h"
#include "printing/PrintMessages.h"
#include "printing/TForm_PRINT.h"
#include "report/DefaultTemplates.h"
#include "ui/Messages.h"

namespace {

// Every line of the prescription, whatever its drug category. MZNAME is "※※※※" unless
// the clinic prints the patient's name.
QString westernSql(const QString& number, bool patientName) {
    return u"SELECT XH,MZID,MZCFH,"_qs + printing::PatientName::column(patientName) +
           u",MZSEX,MZAGEONE,MZAGETWO,MZWEIGHT,MZADDRESS,MZTEL,"
           "MZDIAGNOSIS,MAINFZH,SUBFZH,CFLR,GG,YYFS,ZXPL,YCJL,JLDW,ZYFS,SL,SLDW,LSDJ,JE,YPFL,FZBZ,MZOffice,"
           "MainDoctor,Operator,CreateDate FROM MZ_CFXX where MZCFH="_qs +
           db::quote(number) + u" ORDER BY MAINFZH,SUBFZH "_qs;
}

}  // namespace

void TForm_PRINT::printWestern(bool fromList) {
    QString number;
    if (!takeNumber(fromList, number)) return;
    if (printing::BracketMarker(db::Connection::shared()).mark(number) == 0) {
        ui::showInfo(printing::messages::notSaved());
        return;
    }
    if (!fromList) reloadPrescriptionLines(number);
    m_rows = db::openQuery(westernSql(number, printing::PatientName::printed(db::Connection::shared())));
    computeTotal(number);
    m_facts = printing::PrescriptionFacts::read(number, db::Connection::shared());
    printForm(report::DefaultTemplates::westernName());
}
