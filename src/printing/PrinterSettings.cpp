/*
 * Keeps each form's printing choices in platform::WorkstationSettings under the group "Printing",
 * with keys prefixed by the form's name, and carries them to and from a QPrinter. load reads every
 * key through number() and drops any value outside its bounds, so a damaged or hand-edited
 * settings file reads as unset rather than failing. A print usually goes load, then applyTo before
 * the print dialog, then takeFrom with what the user chose, then save. save writes the same keys
 * back and throws when the file cannot be written.
 */
#include "printing/PrinterSettings.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/UserError.h"
#include "platform/WorkstationSettings.h"

namespace printing {

namespace {

const QString kGroup = QStringLiteral("Printing");

// Joins form and key with a slash, e.g. form "A" and "paperWidth" give "A/paperWidth".
QString key(const QString& form, const char* name) {
    return form + u'/' + QString::fromLatin1(name);
}

// A stored "12.5" gives 12.5; a missing key or a text such as "abc" gives nullopt, so it is never
// read as 0.
std::optional<double> number(const QVariant& value) {
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok && value.isValid() ? std::optional<double>(n) : std::nullopt;
}

// A kept paper: upright size in millimetres and orientation, no margins (the form is drawn
// from the sheet's corner).
std::optional<QPageLayout> paperOf(const platform::WorkstationSettings& settings, const QString& form) {
    const auto width = number(settings.value(kGroup, key(form, "paperWidth")));
    const auto height = number(settings.value(kGroup, key(form, "paperHeight")));
    // Both sides must lie within 10–2000 mm, or the whole paper reads as unset, e.g. a width of 5
    // drops it; applyTo then falls back to the form's own paper.
    if (!width || !height || *width < 10 || *height < 10 || *width > 2000 || *height > 2000) return std::nullopt;
    // The size is stored upright, and orientation is set on its own below. FuzzyMatch lets a size
    // within Qt's small tolerance of a standard paper, such as 148 × 210, be taken as that
    // standard size.
    const QPageSize size(QSizeF(*width, *height), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    const bool landscape = settings.value(kGroup, key(form, "landscape")).toBool();
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

report::PrintCalibration calibrationOf(const platform::WorkstationSettings& settings, const QString& form) {
    report::PrintCalibration calibration;
    const auto x = number(settings.value(kGroup, key(form, "offsetX")));
    const auto y = number(settings.value(kGroup, key(form, "offsetY")));
    const auto scale = number(settings.value(kGroup, key(form, "scale")));
    // Each value is checked on its own. An offsetX of 60 exceeds the 50 mm limit and keeps the
    // default, while an offsetY of -3 is taken.
    const auto inOffset = [](double v) { return qAbs(v) <= PrinterSettings::kMaxOffsetMm; };
    if (x && inOffset(*x)) calibration.offsetMm.setX(*x);
    if (y && inOffset(*y)) calibration.offsetMm.setY(*y);
    if (scale && *scale >= PrinterSettings::kMinScalePercent && *scale <= PrinterSettings::kMaxScalePercent)
        calibration.scalePercent = *scale;
    return calibration;
}

}  // namespace

PrinterSettings PrinterSettings::load(const QString& form) {
    const platform::WorkstationSettings settings;
    PrinterSettings result(form);
    result.printerName = settings.value(kGroup, key(form, "printer")).toString();
    if (const auto source = number(settings.value(kGroup, key(form, "paperSource"))))
        result.paperSource = int(*source);
    result.paper = paperOf(settings, form);
    result.calibration = calibrationOf(settings, form);
    return result;
}

void PrinterSettings::save() const {
    platform::WorkstationSettings settings;
    settings.setValue(kGroup, key(m_form, "printer"), printerName);
    // An unset tray removes the key, so the next load also reads it as unset.
    if (paperSource)
        settings.setValue(kGroup, key(m_form, "paperSource"), *paperSource);
    else
        settings.remove(kGroup, key(m_form, "paperSource"));
    // When no paper is set, the paper keys already stored are left as they are.
    if (paper) {
        // QPageSize gives the upright size whatever the orientation, which matches how paperOf
        // reads it back.
        const QSizeF size = paper->pageSize().size(QPageSize::Millimeter);
        settings.setValue(kGroup, key(m_form, "paperWidth"), size.width());
        settings.setValue(kGroup, key(m_form, "paperHeight"), size.height());
        settings.setValue(kGroup, key(m_form, "landscape"), paper->orientation() == QPageLayout::Landscape);
    }
    settings.setValue(kGroup, key(m_form, "offsetX"), calibration.offsetMm.x());
    settings.setValue(kGroup, key(m_form, "offsetY"), calibration.offsetMm.y());
    settings.setValue(kGroup, key(m_form, "scale"), calibration.scalePercent);
    // sync is the point where a write failure shows, so the error is raised only after every key
    // has been set.
    if (!settings.sync())
        throw platform::UserError(QStringLiteral("无法保存本机的打印设置：设置文件不能写入。"));
}

void PrinterSettings::applyTo(QPrinter& printer, const QPageLayout& formPaper, const QString& name) const {
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // An explicit name must be installed, or the call throws before the printer is touched.
    if (!name.isEmpty() && !printers.contains(name))
        throw platform::UserError(QStringLiteral("本机没有名为“%1”的打印机。").arg(name));
    // An explicit name wins. Otherwise the kept printer is used only while it is still installed,
    // and when neither applies the printer stays on Qt's default.
    const QString chosen = !name.isEmpty() ? name : printers.contains(printerName) ? printerName : QString();
    if (!chosen.isEmpty()) printer.setPrinterName(chosen);
    // Full-page mode puts the origin at the sheet's corner, matching the zero margins kept with
    // the paper.
    printer.setFullPage(true);
    // A tray number outside Qt's PaperSource range is ignored and the printer's own tray stays.
    if (paperSource && *paperSource >= 0 && *paperSource <= QPrinter::LastPaperSource)
        printer.setPaperSource(QPrinter::PaperSource(*paperSource));
    printer.setPageLayout(paper.value_or(formPaper));
}

void PrinterSettings::takeFrom(const QPrinter& printer) {
    // Only a real printer (native format) replaces the kept name, so printing to a PDF file keeps
    // the previous printer.
    if (printer.outputFormat() == QPrinter::NativeFormat) printerName = printer.printerName();
    paperSource = int(printer.paperSource());
    QPageLayout chosen = printer.pageLayout();
    // Forms are drawn from the sheet's corner, so margins chosen in the dialog are not kept.
    chosen.setMargins(QMarginsF());
    paper = chosen;
}

}  // namespace printing
