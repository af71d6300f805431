/*
 * A widget that shows one page of a prepared report in a scroll area and handles zooming, paging,
 * printing and file output. Its state is a copy of the report plus the current page index, the
 * zoom factor and the zoom mode. Changes to these end in showPage, which recomputes the zoom in
 * the fitted modes and passes the page and pixels per mm to the PageView. An event filter on the
 * scroll viewport refits on resize and turns Ctrl+wheel into zoom steps. Outputs go through
 * Exporter and PreparedReport, and every dialog goes through runDialog.
 */
#include "report/Preview.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "report/Error.h"
#include "report/Exporter.h"
#include "report/PageView.h"
#include "report/Units.h"

namespace report {

namespace {

// Zoom is clamped to 0.1 through 8. Each step multiplies or divides by 1.25: 1.0, then 1.25, then
// 1.5625.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
constexpr double kZoomStep = 1.25;

// saveAs compares selectedNameFilter against these same strings to choose the output, so the names
// set on the dialog and the names compared must match.
const QString kPreparedFilter = QStringLiteral("Report 文件 (*.rmp)");
const QString kPdfFilter = QStringLiteral("PDF 文件 (*.pdf)");
const QString kJpegFilter = QStringLiteral("JPEG 图像 (*.jpg *.jpeg)");

// Appends the suffix unless the path already ends with a dot and that suffix in any case: "a.PDF"
// stays as it is, "a" becomes "a.pdf", and "a.txt" becomes "a.txt.pdf".
QString withSuffix(const QString& path, const QString& suffix) {
    return path.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive) ? path
                                                                         : path + QLatin1Char('.') + suffix;
}

}  // namespace

Preview::Preview(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The scroll area does not resize the view to the viewport, so a page larger than the viewport
    // gets scroll bars.
    m_scroll->setWidgetResizable(false);
    m_view = new PageView;
    m_scroll->setWidget(m_view);
    // Resize and wheel events arrive at the viewport, not at this widget, so they are caught by
    // eventFilter.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll);
    // Strong focus lets keyPressEvent receive the paging and zoom keys.
    setFocusPolicy(Qt::StrongFocus);
}

Preview::~Preview() = default;

void Preview::setReport(const PreparedReport& report) {
    // The page resets to 0, and pageChanged is emitted even when the page was already 0. showPage
    // runs before the signals, so listeners see the new page.
    m_report = report;
    m_page = 0;
    showPage();
    emit reportChanged();
    emit pageChanged(m_page, pageCount());
}

void Preview::clear() {
    // After clearing, hasReport is false and the view is handed a null page.
    setReport(PreparedReport());
}

double Preview::pixelsPerMm() const {
    // A zoom of 1.0 maps millimetres to pixels through the screen's logical DPI.
    return dpiToPxPerMm(logicalDpiX()) * m_zoom;
}

// A manual zoom switches to Custom mode, so later resizes no longer refit the page.
void Preview::setZoom(double zoom) {
    applyZoom(ZoomMode::Custom, zoom);
}
void Preview::zoomToActualSize() {
    applyZoom(ZoomMode::ActualSize, 1.0);
}
void Preview::zoomToWholePage() {
    applyZoom(ZoomMode::WholePage, fittedZoom(ZoomMode::WholePage));
}
void Preview::zoomToPageWidth() {
    applyZoom(ZoomMode::PageWidth, fittedZoom(ZoomMode::PageWidth));
}
void Preview::zoomIn() {
    setZoom(m_zoom * kZoomStep);
}
void Preview::zoomOut() {
    setZoom(m_zoom / kZoomStep);
}

// The zoom at which the current page fills the visible area: whole page or its width.
double Preview::fittedZoom(ZoomMode mode) const {
    // With no pages there is nothing to fit, and the current zoom is kept.
    if (!hasReport()) return m_zoom;
    const QSizeF page = m_report.page(m_page).size;
    const double actual = dpiToPxPerMm(logicalDpiX());
    // The usable area is the largest viewport minus the desk margin on each side.
    const QSize area =
        m_scroll->maximumViewportSize() - QSize(2 * PageView::kDeskMargin, 2 * PageView::kDeskMargin);
    // Example: an 800 px wide area and a 210 mm page at about 3.78 px/mm give a factor of about
    // 1.01.
    const double byWidth = area.width() / (page.width() * actual);
    if (mode == ZoomMode::PageWidth) {
        // Leave room for the vertical scroll bar the taller page will need.
        const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
        return (area.width() - bar) / (page.width() * actual);
    }
    // Whole page takes the smaller of the width and height factors, so both directions fit.
    return qMin(byWidth, area.height() / (page.height() * actual));
}

void Preview::applyZoom(ZoomMode mode, double zoom) {
    m_mode = mode;
    const double bounded = qBound(kMinZoom, zoom, kMaxZoom);
    const bool changed = !qFuzzyCompare(bounded, m_zoom);
    m_zoom = bounded;
    // showPage runs even when the zoom is unchanged. In fitted modes it recomputes the zoom from
    // the current page.
    showPage();
    if (changed) emit zoomChanged(m_zoom);
}

void Preview::firstPage() {
    setCurrentPage(0);
}
void Preview::previousPage() {
    setCurrentPage(m_page - 1);
}
void Preview::nextPage() {
    setCurrentPage(m_page + 1);
}
void Preview::lastPage() {
    setCurrentPage(pageCount() - 1);
}

void Preview::setCurrentPage(int page) {
    // Clamps to the valid pages. With an empty report the only index is 0.
    const int bounded = qBound(0, page, qMax(0, pageCount() - 1));
    // No signal is emitted when the page stays the same, for example nextPage on the last page.
    if (bounded == m_page) return;
    m_page = bounded;
    showPage();
    // Each newly shown page starts scrolled to its top.
    m_scroll->verticalScrollBar()->setValue(0);
    emit pageChanged(m_page, pageCount());
}

void Preview::showPage() {
    if (m_mode == ZoomMode::WholePage || m_mode == ZoomMode::PageWidth)
        m_zoom = qBound(kMinZoom, fittedZoom(m_mode), kMaxZoom);
    m_view->setPage(hasReport() ? &m_report.page(m_page) : nullptr, pixelsPerMm());
}

bool Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Resize &&
            (m_mode == ZoomMode::WholePage || m_mode == ZoomMode::PageWidth)) {
            const double before = m_zoom;
            showPage();
            // zoomChanged is emitted only when the refit actually changed the zoom.
            if (!qFuzzyCompare(before, m_zoom)) emit zoomChanged(m_zoom);
        } else if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                if (wheel->angleDelta().y() > 0) zoomIn();
                if (wheel->angleDelta().y() < 0) zoomOut();
                // Ctrl+wheel is consumed so the scroll area does not also scroll. A wheel without
                // Ctrl passes through and scrolls.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Preview::keyPressEvent(QKeyEvent* event) {
    // The desktop's zoom keys (Ctrl++ and Ctrl+-), as the mouse wheel with Ctrl.
    if (event->matches(QKeySequence::ZoomIn) || event->matches(QKeySequence::ZoomOut)) {
        event->matches(QKeySequence::ZoomIn) ? zoomIn() : zoomOut();
        event->accept();
        return;
    }
    switch (event->key()) {
        case Qt::Key_PageDown:
            nextPage();
            break;
        case Qt::Key_PageUp:
            previousPage();
            break;
        case Qt::Key_Home:
            firstPage();
            break;
        case Qt::Key_End:
            lastPage();
            break;
        default:
            // Other keys go to the base class and the event is not accepted here.
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void Preview::exportPdf(const QString& path) const {
    Exporter::toPdf(m_report, path);
}

QStringList Preview::exportJpeg(const QString& pathPattern, int dpi) const {
    return Exporter::toJpeg(m_report, pathPattern, dpi);
}

void Preview::savePrepared(const QString& path) const {
    // Saving refuses an empty report, while the PDF and JPEG exports hand any report to Exporter.
    if (!hasReport()) throw Error(QStringLiteral("预览中没有报表"));
    m_report.save(path);
}

void Preview::loadPrepared(const QString& path) {
    // If load throws, setReport is never reached and the shown report stays.
    setReport(PreparedReport::load(path));
}

void Preview::printTo(QPrinter& printer, const PrintCalibration& calibration) const {
    Exporter::print(m_report, printer, calibration);
}

int Preview::runDialog(QDialog* dialog) const {
    // A set runner replaces exec(), for example so tests can answer the dialog.
    return m_runner ? m_runner(dialog) : dialog->exec();
}

bool Preview::print() {
    if (!hasReport()) return false;
    QPrinter printer(QPrinter::HighResolution);
    // The printer starts with the page layout of the first page.
    printer.setPageLayout(Exporter::pageLayout(m_report.page(0)));
    if (!choosePrinter(printer)) return false;
    printTo(printer);
    return true;
}

bool Preview::choosePrinter(QPrinter& printer) {
    if (!hasReport()) return false;
    printer.setDocName(m_report.title());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (runDialog(&dialog) != QDialog::Accepted) return false;
    // If the user chose no page range, from and to are set to 0, which Qt's QPrinter treats as the
    // whole document.
    if (printer.printRange() != QPrinter::PageRange) printer.setFromTo(0, 0);
    return true;
}

bool Preview::openPrepared() {
    QFileDialog dialog(this, QStringLiteral("打开"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kPreparedFilter});
    // Returns false when the dialog is cancelled or no file was chosen.
    if (runDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    loadPrepared(dialog.selectedFiles().constFirst());
    return true;
}

bool Preview::saveAs() {
    if (!hasReport()) return false;
    QFileDialog dialog(this, QStringLiteral("保存"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kPreparedFilter, kPdfFilter, kJpegFilter});
    dialog.selectNameFilter(kPreparedFilter);
    if (runDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const QString path = dialog.selectedFiles().constFirst();
    const QString filter = dialog.selectedNameFilter();
    if (filter == kPdfFilter)
        exportPdf(withSuffix(path, QStringLiteral("pdf")));
    else if (filter == kJpegFilter)
        exportJpeg(path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive)
                       ? path
                       : withSuffix(path, QStringLiteral("jpg")),
                   m_jpegDpi);
    else
        savePrepared(withSuffix(path, QStringLiteral("rmp")));
    return true;
}

}  // namespace report
