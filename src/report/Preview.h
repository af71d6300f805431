#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

#include "report/PreparedReport.h"
#include "report/PrintCalibration.h"

class QDialog;
class QPrinter;
class QScrollArea;

namespace report {

class PageView;

// The preview to embed in a window: shows one page of a prepared report at a zoom, moves
// between pages, and prints, saves and exports what it shows. The window's own tool bar
// calls the slots. Functions that fail throw Error; run them through the window's error
// guard. Dialogs are shown through the dialog runner (exec() unless another is set, so
// tests can answer them).
class Preview : public QWidget {
    Q_OBJECT
public:
    enum class ZoomMode { Custom, ActualSize, WholePage, PageWidth };
    using DialogRunner = std::function<int(QDialog*)>;
    static constexpr int kDefaultJpegDpi = 150;

    explicit Preview(QWidget* parent = nullptr);
    ~Preview() override;

    void setReport(const PreparedReport& report);
    const PreparedReport& report() const { return m_report; }
    bool hasReport() const { return !m_report.isEmpty(); }
    void clear();

    int pageCount() const { return m_report.pageCount(); }
    int currentPage() const { return m_page; }  // 0-based
    double zoom() const { return m_zoom; }      // 1.0 = the paper's real size on the screen
    ZoomMode zoomMode() const { return m_mode; }
    void setZoom(double zoom);
    double pixelsPerMm() const;

    void setDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }
    void setJpegResolution(int dpi) { m_jpegDpi = dpi; }
    int jpegResolution() const { return m_jpegDpi; }

    // Outputs without dialogs.
    void exportPdf(const QString& path) const;
    QStringList exportJpeg(const QString& pathPattern, int dpi) const;
    void savePrepared(const QString& path) const;
    void loadPrepared(const QString& path);
    void printTo(QPrinter& printer, const PrintCalibration& calibration = {}) const;

    // The print dialog on a printer the caller has set up (printer, paper, copies); the
    // user's choices stay in it. False when there is nothing to print or the user cancelled.
    bool choosePrinter(QPrinter& printer);

public slots:
    void zoomToActualSize();
    void zoomToWholePage();
    void zoomToPageWidth();
    void zoomIn();
    void zoomOut();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void setCurrentPage(int page);

    // With dialogs; false when there is nothing to do or the user cancelled.
    bool print();         // the print dialog (on the form's own paper), then the printer
    bool openPrepared();  // "Report 文件 (*.rmp)"
    bool saveAs();        // prepared report, PDF or JPEG by the chosen filter

signals:
    void pageChanged(int page, int pageCount);
    void zoomChanged(double zoom);
    void reportChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyZoom(ZoomMode mode, double zoom);
    double fittedZoom(ZoomMode mode) const;
    void showPage();
    int runDialog(QDialog* dialog) const;

    PreparedReport m_report;
    int m_page = 0;
    double m_zoom = 1.0;
    ZoomMode m_mode = ZoomMode::WholePage;
    int m_jpegDpi = kDefaultJpegDpi;
    DialogRunner m_runner;
    QScrollArea* m_scroll = nullptr;
    PageView* m_view = nullptr;
};

}  // namespace report
