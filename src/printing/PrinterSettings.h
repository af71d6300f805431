#pragma once

#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <optional>

#include "report/PrintCalibration.h"

class QPrinter;

namespace printing {

// How one prescription form prints on this workstation: the printer, tray (paper source) and
// paper last chosen for it and the printer's calibration. Kept in
// platform::WorkstationSettings, group "Printing", keys "<form>/printer", "<form>/paperSource",
// "<form>/paperWidth", "<form>/paperHeight" (millimetres, upright), "<form>/landscape",
// "<form>/offsetX", "<form>/offsetY" (millimetres) and "<form>/scale" (percent).
class PrinterSettings {
public:
    // Limits of the calibration, wide enough for any printer that feeds the paper at all.
    static constexpr double kMaxOffsetMm = 50.0;
    static constexpr double kMinScalePercent = 80.0;
    static constexpr double kMaxScalePercent = 120.0;

    // What this workstation keeps for the form; values out of bounds read as unset.
    static PrinterSettings load(const QString& form);
    // Writes them; throws platform::UserError when the settings file cannot be written.
    void save() const;

    const QString& form() const { return m_form; }

    QString printerName;                // empty: the system's default printer
    std::optional<int> paperSource;     // QPrinter::PaperSource
    std::optional<QPageLayout> paper;   // as chosen in the print dialog
    report::PrintCalibration calibration;

    // Sets `printer` up as this form last printed: `name` (else the kept printer, when it
    // still exists), the kept tray, the kept paper (else
    // `formPaper`, the paper the form was laid out for). Throws platform::UserError for a
    // `name` that is no printer of this computer.
    void applyTo(QPrinter& printer, const QPageLayout& formPaper, const QString& name = {}) const;
    // Takes the printer, tray and paper the user chose for the next print.
    void takeFrom(const QPrinter& printer);

private:
    explicit PrinterSettings(QString form) : m_form(std::move(form)) {}

    QString m_form;
};

}  // namespace printing
