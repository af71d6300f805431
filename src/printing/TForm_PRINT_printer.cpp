// Printing the previewed form on a printer of this workstation: through the print dialog
// (打印) or straight to a named printer, both set up alike from what this workstation keeps
// for the form, and the calibration dialog (校准).
#include <QPrinter>

#include "app/AuditLog.h"
#include "app/SystemParameter.h"
#include "prescription/TForm_CFLR.h"
#include "printing/PrinterSettings.h"
#include "printing/TForm_DYJZ.h"
#include "printing/TForm_PRINT.h"
#include "report/Exporter.h"
#include "report/Preview.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

namespace {

const QString kCopiesParameter = QStringLiteral("处方打印份数");
constexpr int kMaxCopies = 99;

}  // namespace

// "打印": the print dialog opens on the printer, tray and paper last chosen for the form and
// with the clinic's number of copies; what the user chooses there is printed and kept.
void TForm_PRINT::AdvTb10Click() {
    if (!RMPreview1->hasReport()) return;
    auto settings = printing::PrinterSettings::load(settingsForm());
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, settings, {});
    if (!RMPreview1->choosePrinter(printer)) return;
    printOn(printer, settings);
}

bool TForm_PRINT::printTo(const QString& printerName) {
    if (!RMPreview1->hasReport()) return false;
    auto settings = printing::PrinterSettings::load(settingsForm());
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, settings, printerName);
    printOn(printer, settings);
    return true;
}

void TForm_PRINT::setUpPrinter(QPrinter& printer, const printing::PrinterSettings& settings,
                               const QString& name) {
    settings.applyTo(printer, report::Exporter::pageLayout(RMPreview1->report().page(0)), name);
    printer.setDocName(RMPreview1->report().title());
    printer.setCopyCount(printCopies());
}

// The form goes out moved and scaled by the printer's calibration; the printer, tray and
// paper it went to are kept for the next print of the form. A prescription's print is
// recorded first: one that cannot be recorded is not printed.
void TForm_PRINT::printOn(QPrinter& printer, printing::PrinterSettings& settings) {
    if (!m_form.isEmpty() && !PrintCFH.isEmpty()) {
        // Printed to a file, the printer has no name: the file is what was printed to.
        const QString target = printer.outputFileName().isEmpty()
                                   ? QStringLiteral("打印机=") + printer.printerName()
                                   : QStringLiteral("文件=") + printer.outputFileName();
        app::AuditLog::write({QStringLiteral("打印处方"), QStringLiteral("MZ_CFXX"), PrintCFH, {},
                              QStringLiteral("格式=%1 %2 份数=%3").arg(m_form, target).arg(printer.copyCount()),
                              {}, {}});
    }
    RMPreview1->printTo(printer, settings.calibration);
    settings.takeFrom(printer);
    settings.save();
}

// A report loaded from a prepared file belongs to no form; it keeps its own settings.
QString TForm_PRINT::settingsForm() const {
    return m_form.isEmpty() ? QStringLiteral("其他报表") : m_form;
}

// The clinic's number of copies (MZ_System, "处方打印份数"): one when the parameter is
// missing; a value that is no whole number from 1 to 99 is reported and one copy printed.
int TForm_PRINT::printCopies() const {
    const std::optional<QString> parameter = app::SystemParameter::value(kCopiesParameter);
    if (!parameter) return 1;
    const QString& text = *parameter;
    bool ok = false;
    const int copies = text.toInt(&ok);
    if (ok && copies >= 1 && copies <= kMaxCopies) return copies;
    ui::showInfo(QStringLiteral("系统参数“%1”的值“%2”不是 1 到 %3 之间的整数，本次打印 1 份。\r"
                                "请在系统维护中改正。")
                     .arg(kCopiesParameter, text)
                     .arg(kMaxCopies));
    return 1;
}

// "校准": the calibration dialog, opened on the form the preview shows.
void TForm_PRINT::AdvTb13Click() {
    QMap<QString, QPageLayout> formPaper;
    if (RMPreview1->hasReport() && !m_form.isEmpty())
        formPaper.insert(m_form, report::Exporter::pageLayout(RMPreview1->report().page(0)));
    TForm_DYJZ dialog(m_form, formPaper, this);
    ui::InstanceScope<TForm_DYJZ> instance(Form_DYJZ, &dialog);
    ui::execModal(&dialog);
}
