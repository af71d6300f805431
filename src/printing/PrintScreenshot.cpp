#include "printing/PrintScreenshot.h"

#include "db/DataSet.h"
#include "db/Quote.h"
#include "prescription/TForm_CFLR.h"
#include "printing/TForm_PRINT.h"
#include "report/Preview.h"
#include "ui/Guard.h"
#include "ui/Screenshot.h"

namespace {

// Prescriptions of the demonstration clinic: an infusion group with a tablet, and eight herbs.
const QString kWestern = QStringLiteral("261103091503");
const QString kHerbal = QStringLiteral("261104143020");

// The print window as it opens from the browse list with the prescription's line chosen.
QString shoot(TForm_CFLR& prescription, const QString& number, const QString& mode, const QString& file) {
    const bool listed = ui::guardOk([&] {
        prescription.ADO_CX->close();
        prescription.ADO_CX->setSql(u"SELECT * FROM MZ_CFXX where MZCFH="_qs + db::quote(number) +
                                    u" ORDER BY MZCFH,MAINFZH,SUBFZH"_qs);
        prescription.ADO_CX->open();
        prescription.ADO_CX->first();
    });
    if (!listed) return {};
    PrintMode = mode;
    TForm_PRINT window(&prescription);
    Form_PRINT = &window;
    const bool saved = ui::saveScreenshot(&window, file) && window.RMPreview1->hasReport();
    Form_PRINT = nullptr;
    return saved ? file : QString();
}

}  // namespace

QStringList printScreenshots(const QString& dir) {
    TForm_CFLR prescription;
    Form_CFLR = &prescription;
    QStringList saved;
    for (const QString& file : {shoot(prescription, kWestern, u"1"_qs, dir + u"/TForm_PRINT.png"_qs),
                                shoot(prescription, kHerbal, u"2"_qs, dir + u"/TForm_PRINT_herbal.png"_qs)})
        if (!file.isEmpty()) saved << file;
    Form_CFLR = nullptr;
    return saved;
}
