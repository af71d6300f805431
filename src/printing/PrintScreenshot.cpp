#include "printing/PrintScreenshot.h"

#include <QFileDialog>
#include <QFileInfo>

#include "db/DataSet.h"
#include "db/Quote.h"
#include "prescription/TForm_CFLR.h"
#include "printing/TForm_DYJZ.h"
#include "printing/TForm_PRINT.h"
#include "report/Preview.h"
#include "ui/Guard.h"
#include "ui/Screenshot.h"

namespace {

// Prescriptions of the demonstration clinic: an infusion group with a tablet, and eight herbs.
const QString kWestern = QStringLiteral("261103091503");
const QString kHerbal = QStringLiteral("261104143020");

// The dialogs of the print window, pictured instead of run: the print dialog of 打印, the
// file dialog that saves the previewed report (shown on the pictures' own folder) and the
// calibration dialog of 校准.
QStringList shootDialogs(TForm_PRINT& window, const QString& dir) {
    QStringList saved;
    QString file;
    window.RMPreview1->setDialogRunner([&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) files->setDirectory(dir);
        if (ui::saveScreenshot(dialog, file)) saved << file;
        return int(QDialog::Rejected);
    });
    file = dir + u"/QPrintDialog.png"_qs;
    ui::guard([&] { window.AdvTb10Click(); });
    file = dir + u"/QFileDialog.png"_qs;
    ui::guard([&] { window.RMPreview1->saveAs(); });
    file = dir + u"/TForm_DYJZ.png"_qs;
    TForm_DYJZ calibration(window.formName(), {}, &window);
    if (ui::saveScreenshot(&calibration, file)) saved << file;
    return saved;
}

// The print window as it opens from the browse list with the prescription's line chosen;
// with `dialogs`, its print and file dialogs too.
QStringList shoot(TForm_CFLR& prescription, const QString& number, const QString& mode, const QString& file,
                  bool dialogs = false) {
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
    QStringList saved;
    if (ui::saveScreenshot(&window, file) && window.RMPreview1->hasReport()) saved << file;
    if (dialogs) saved << shootDialogs(window, QFileInfo(file).path());
    Form_PRINT = nullptr;
    return saved;
}

}  // namespace

QStringList printScreenshots(const QString& dir) {
    TForm_CFLR prescription;
    Form_CFLR = &prescription;
    const QStringList saved = shoot(prescription, kWestern, u"1"_qs, dir + u"/TForm_PRINT.png"_qs, true) +
                              shoot(prescription, kHerbal, u"2"_qs, dir + u"/TForm_PRINT_herbal.png"_qs);
    Form_CFLR = nullptr;
    return saved;
}
