/*
 * Turns a prepared report into a PDF, JPEG images or printed sheets, and every path draws each
 * page through Renderer::drawPage at the target's pixels per millimetre. Each public entry point
 * first rejects an empty report with an Error. PDF and printing share one QPainter across all
 * pages and call newPage between them, while images get a fresh QImage per page. pageLayout
 * describes the sheet with zero margins, so millimetre coordinates start at its corner.
 */
#include "report/Exporter.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "report/Error.h"
#include "report/Renderer.h"
#include "report/Units.h"

namespace report {

namespace {

constexpr int kPdfResolution = 1200;

void requirePages(const PreparedReport& report) {
    if (report.isEmpty()) throw Error(QStringLiteral("没有可以输出的报表页"));
}

}  // namespace

QPageLayout Exporter::pageLayout(const PreparedPage& page) {
    const bool landscape = page.landscape();
    // QPageSize is built from portrait dimensions and the orientation goes on the layout instead;
    // e.g. a 210 x 148 mm page reporting landscape gives a 148 x 210 mm size marked Landscape.
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    // FuzzyMatch lets a size close to a standard paper be taken as that paper.
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void Exporter::toPdf(const PreparedReport& report, const QString& path) {
    requirePages(report);
    QPdfWriter writer(path);
    writePdf(report, writer, path);
}

void Exporter::toPdf(const PreparedReport& report, QIODevice* device) {
    requirePages(report);
    QPdfWriter writer(device);
    // A device has no file name, so failure messages name the target only as PDF.
    writePdf(report, writer, QStringLiteral("PDF"));
}

void Exporter::writePdf(const PreparedReport& report, QPdfWriter& writer, const QString& target) {
    writer.setResolution(kPdfResolution);
    writer.setTitle(report.title());
    writer.setCreator(QStringLiteral("门诊电子处方系统"));
    // The first page's layout is set before begin(); later pages set theirs just before newPage,
    // so each sheet gets its own size and orientation.
    writer.setPageLayout(pageLayout(report.page(0)));
    QPainter painter;
    if (!painter.begin(&writer)) throw Error(QStringLiteral("无法写入 PDF 文件 %1").arg(target));
    // Read back from the writer after setResolution, so the scale matches the resolution actually
    // in effect.
    const double pxPerMm = dpiToPxPerMm(writer.resolution());
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0) {
            writer.setPageLayout(pageLayout(report.page(i)));
            writer.newPage();
        }
        Renderer::drawPage(painter, report.page(i), pxPerMm);
    }
    // A failing end() means the output could not be completed, and it is reported like a failed
    // begin().
    if (!painter.end()) throw Error(QStringLiteral("无法写入 PDF 文件 %1").arg(target));
}

QString Exporter::jpegPath(const QString& pathPattern, int page, int pageCount) {
    // A pattern with %1 always receives the page number, even for a single page: "p%1.jpg", page 2
    // -> "p2.jpg".
    if (pathPattern.contains(QLatin1String("%1"))) return pathPattern.arg(page);
    if (pageCount <= 1) return pathPattern;
    const QFileInfo info(pathPattern);
    // E.g. "out.jpg" with 3 pages: suffix ".jpg", stem "out", page 2 -> "out-2.jpg"; a pattern
    // without a suffix just gets "-2" appended.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = pathPattern.left(pathPattern.size() - suffix.size());
    return QStringLiteral("%1-%2%3").arg(stem).arg(page).arg(suffix);
}

QImage Exporter::pageImage(const PreparedReport& report, int page, int dpi, bool grayscale) {
    const PreparedPage& prepared = report.page(page);
    const double pxPerMm = dpiToPxPerMm(dpi);
    QImage image(qRound(prepared.size.width() * pxPerMm), qRound(prepared.size.height() * pxPerMm),
                 QImage::Format_RGB32);
    // A null image means the allocation failed, which happens when the dpi makes the page too
    // large.
    if (image.isNull()) throw Error(QStringLiteral("图像太大，无法生成（%1 dpi）").arg(dpi));
    // An RGB32 image starts uninitialised, so it is filled white before anything is drawn.
    image.fill(Qt::white);
    // Dots per inch become dots per metre; e.g. 300 dpi -> 300 / 0.0254 ≈ 11811.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
        QPainter painter(&image);
        Renderer::drawPage(painter, prepared, pxPerMm);
    }
    if (!grayscale) return image;
    // The grayscale copy is given the same dots per metre, so either returned form carries the
    // dpi.
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    gray.setDotsPerMeterX(dotsPerMeter);
    gray.setDotsPerMeterY(dotsPerMeter);
    return gray;
}

QStringList Exporter::toJpeg(const PreparedReport& report, const QString& pathPattern, int dpi, int quality) {
    requirePages(report);
    // The dpi range is checked only here; pageImage itself accepts any dpi and relies on the
    // null-image check.
    if (dpi < 10 || dpi > 2400) throw Error(QStringLiteral("分辨率 %1 dpi 不在 10 到 2400 之间").arg(dpi));
    QStringList written;
    for (int i = 0; i < report.pageCount(); ++i) {
        const QString path = jpegPath(pathPattern, i + 1, report.pageCount());
        // The format is forced to JPEG regardless of the path's suffix.
        QImageWriter writer(path, "jpeg");
        writer.setQuality(quality);
        // pageImage defaults to grayscale, so every JPEG is gray; the first failure throws, and
        // files already written stay on disk.
        if (!writer.write(pageImage(report, i, dpi)))
            throw Error(QStringLiteral("无法写入图像 %1：%2").arg(path, writer.errorString()));
        written.append(path);
    }
    return written;
}

void Exporter::print(const PreparedReport& report, QPrinter& printer, const PrintCalibration& calibration) {
    requirePages(report);
    // Printer pages are 1-based with 0 meaning unset; e.g. from 2 to 9 on a 5-page report gives
    // indices 1 to 4, because toPage is clamped to the page count.
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last =
        printer.toPage() > 0 ? qMin(printer.toPage(), report.pageCount()) - 1 : report.pageCount() - 1;
    // Reached e.g. when fromPage is beyond the report's last page.
    if (first > last) throw Error(QStringLiteral("打印范围内没有报表页"));
    // The paper stays as chosen; coordinates start at the sheet's corner.
    printer.setFullPage(true);
    // When the driver makes copies itself, one pass is drawn; otherwise copyCount passes (at least
    // one) are drawn here.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer)) throw Error(QStringLiteral("无法开始打印：打印机不可用"));
    const double pxPerMm = dpiToPxPerMm(printer.resolution());
    // newPage goes only between sheets, including across copies, so no blank sheet starts or ends
    // the job.
    bool firstSheet = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = first; i <= last; ++i) {
            if (!firstSheet) printer.newPage();
            firstSheet = false;
            drawCalibrated(painter, report.page(i), pxPerMm, calibration);
        }
    }
    if (!painter.end()) throw Error(QStringLiteral("打印未能完成：打印机不接受这份作业"));
}

void Exporter::drawCalibrated(QPainter& painter, const PreparedPage& page, double pxPerMm,
                              const PrintCalibration& calibration) {
    // The scale multiplies pxPerMm, so the drawing grows or shrinks about the origin, while the
    // millimetre offset is converted with the unscaled pxPerMm.
    Renderer::drawPage(painter, page, pxPerMm * calibration.scale(), calibration.offsetMm * pxPerMm);
}

}  // namespace report
