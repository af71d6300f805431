#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "report/PreparedReport.h"
#include "report/PrintCalibration.h"

class QIODevice;
class QPageLayout;
class QPainter;
class QPdfWriter;
class QPrinter;

namespace report {

// The outputs of a prepared report. Each replays the same drawing steps (Renderer), so
// what is previewed is what prints and what is exported.
class Exporter {
public:
    // A PDF file: texts stay texts, the fonts used are embedded.
    static void toPdf(const PreparedReport& report, const QString& path);  // throws Error
    static void toPdf(const PreparedReport& report, QIODevice* device);    // throws Error

    // One grayscale JPEG image per page at `dpi` dots per inch (also written into the
    // file). "%1" in `pathPattern` is replaced by the page number; without it a report of
    // more than one page gets "-<page>" before the suffix. Returns the files written.
    static QStringList toJpeg(const PreparedReport& report, const QString& pathPattern, int dpi,
                              int quality = 90);  // throws Error
    static QString jpegPath(const QString& pathPattern, int page, int pageCount);

    // One page as a white image at `dpi`; grayscale or 32-bit colour.
    static QImage pageImage(const PreparedReport& report, int page, int dpi, bool grayscale = true);

    // The paper a page was laid out for, without margins: how a printer starts out before
    // its print dialog, so that a form lands on the paper it was made for.
    static QPageLayout pageLayout(const PreparedPage& page);

    // Prints on a printer already set up (by the print dialog or a test) on the paper it
    // holds: the form is drawn at its true size from the paper's top-left corner, moved and
    // scaled by the printer's calibration. The printer's page range (from/to, 1-based,
    // 0 = all) is honoured, and its copy count when the printer cannot make copies itself.
    static void print(const PreparedReport& report, QPrinter& printer,
                      const PrintCalibration& calibration = {});  // throws Error

    // One page as a printer gets it: `pxPerMm` of the device, calibration applied.
    static void drawCalibrated(QPainter& painter, const PreparedPage& page, double pxPerMm,
                               const PrintCalibration& calibration);

private:
    static void writePdf(const PreparedReport& report, QPdfWriter& writer, const QString& target);
};

}  // namespace report
