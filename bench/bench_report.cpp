// Report engine figures, each beside QPainter drawing the same texts and lines straight
// into a QPdfWriter (no template, no layout: the least a PDF of those pages costs):
//  - loading, preparing and writing the PDF of a 30-line western prescription on the
//    default form (target: under 50 ms; the PDF's size is reported as pdf_KB, target
//    under 300 KB);
//  - preparing and writing the PDF of a 1,000-row list report (target: under 1 s).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include "report/DefaultTemplates.h"
#include "report/Exporter.h"
#include "report/Fonts.h"
#include "report/Report.h"
#include "report/SampleData.h"
#include "report/Units.h"
#include "support/RatioReporter.h"

namespace {

// Times the report engine on two reports, each beside a baseline that draws the already prepared
// pages with a bare QPainter into a QPdfWriter. Both paths start from prepareWestern or
// prepareList, which load a template, attach an in-memory row source and the sample variables, and
// return laid-out pages. enginePdf exports those pages through report::Exporter, while directPdf
// walks each page's text and line primitives itself. Engine benchmarks prepare inside the loop,
// baselines once before it. The list template's A4 page less 12 mm margins leaves 210 − 24 = 186
// mm, which its columns 12 + 70 + 44 + 24 + 36 fill.
const QByteArray kListTemplate = R"(<report version="1" name="药品清单">
  <page size="A4" margins="12"/>
  <font family="宋体" size="9"/>
  <band kind="pageHeader" height="14">
    <text x="0" y="0" width="186" height="7" size="14" bold="true" align="center">[YYMC] 药品清单</text>
    <text x="0" y="8" width="12" height="5" bold="true">序号</text>
    <text x="12" y="8" width="70" height="5" bold="true">药品名称</text>
    <text x="82" y="8" width="44" height="5" bold="true">规格</text>
    <text x="126" y="8" width="24" height="5" bold="true" align="right">数量</text>
    <text x="150" y="8" width="36" height="5" bold="true" align="right">金额</text>
    <line x1="0" y1="13.5" x2="186" y2="13.5" width="0.3"/>
  </band>
  <band kind="masterData" height="5" canGrow="true">
    <text x="0" y="0" width="12" height="5">[LINE#]</text>
    <text x="12" y="0" width="70" height="5" canGrow="true">[CFLR]</text>
    <text x="82" y="0" width="44" height="5" canGrow="true">[GG]</text>
    <text x="126" y="0" width="24" height="5" align="right">[SL][SLDW]</text>
    <text x="150" y="0" width="36" height="5" align="right" format="0.00">[JE]</text>
  </band>
  <band kind="reportSummary" height="8">
    <line x1="0" y1="1" x2="186" y2="1" width="0.3"/>
    <text x="100" y="2" width="86" height="6" align="right">合计：[ZJE:#,##0.00] 元</text>
  </band>
  <band kind="pageFooter" height="6">
    <text x="0" y="0" width="186" height="6" size="8" align="center">第 [PAGE#] 页 / 共 [TOTALPAGES] 页</text>
  </band>
</report>
)";

// The row source is held by pointer, so rows must outlive the report; here prepare runs before
// return. Loading the template counts in the engine benchmark's time.
report::PreparedReport prepareWestern(const report::MemoryRowSource& rows) {
    report::Report report;
    report.loadFromData(report::DefaultTemplates::content(report::DefaultTemplates::westernName()));
    report.setRowSource(&rows);
    report.setVariables(report::SampleData::variables());
    return report.prepare();
}

report::PreparedReport prepareList(const report::MemoryRowSource& rows) {
    report::Report report;
    report.loadFromData(kListTemplate);
    report.setRowSource(&rows);
    report.setVariables(report::SampleData::variables());
    return report.prepare();
}

// Exports into a memory buffer so no disk time enters the figure; the buffer's size is the PDF's
// byte count.
qint64 enginePdf(const report::PreparedReport& prepared) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    report::Exporter::toPdf(prepared, &buffer);
    return buffer.size();
}

// The naive way: the same texts and lines drawn with point-sized fonts at their places.
qint64 directPdf(const report::PreparedReport& pages) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    // Every page takes the size of the first; zero margins let the scaled millimetre coordinates
    // be drawn with no offset.
    writer.setPageSize(QPageSize(pages.page(0).size, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    // px is dots per millimetre: the 1200-dot resolution divided by millimetres per inch, so
    // primitive coordinates in millimetres scale straight to device dots.
    const double px = writer.resolution() / report::kMmPerInch;
    for (int i = 0; i < pages.pageCount(); ++i) {
        // The writer starts on its first page, so a new page is opened only before the second and
        // later ones.
        if (i > 0) writer.newPage();
        for (const report::Primitive& p : pages.page(i).primitives) {
            if (p.kind == report::Primitive::Kind::Text) {
                QFont font(p.font.family);
                font.setPointSizeF(p.font.size);
                font.setBold(p.font.bold);
                painter.setFont(font);
                // Text is placed by its left edge and baseline alone: no wrapping, clipping or
                // alignment inside the rect.
                painter.drawText(QPointF(p.rect.left() * px, p.baseline * px), p.text);
            } else if (p.kind == report::Primitive::Kind::Line) {
                painter.setPen(QPen(Qt::black, p.penWidth * px));
                painter.drawLine(p.p1 * px, p.p2 * px);
            }
        }
    }
    // Ending the painter finishes the PDF into the buffer, so the size read after it is the
    // complete file.
    painter.end();
    return buffer.size();
}

// Cycles the ten sample rows and replaces JE with 1.5 × (i % 97): row 100 copies sample row 0 and
// gets JE = 1.5 × 3 = 4.5, so amounts vary and the summary total adds real figures.
report::MemoryRowSource listRows(int count) {
    const report::MemoryRowSource drugs = report::SampleData::westernRows(10);
    report::MemoryRowSource rows;
    for (int i = 0; i < count; ++i) {
        QVariantMap row;
        for (const QString& column : drugs.columns()) row.insert(column, drugs.value(i % 10, column));
        row.insert(QStringLiteral("JE"), 1.5 * (i % 97));
        rows.addRow(row);
    }
    return rows;
}

void BM_WesternPrescription30_PreparePdf(benchmark::State& state) {
    const report::MemoryRowSource rows = report::SampleData::westernRows(30);
    qint64 bytes = 0;
    // Each iteration loads, prepares and exports; pdf_KB keeps the size of the last PDF, 153,600
    // bytes showing as 150.
    for (auto _ : state) bytes = enginePdf(prepareWestern(rows));
    state.counters["pdf_KB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_WesternPrescription30_DirectPdf(benchmark::State& state) {
    // Prepared once outside the loop, so only drawing and PDF writing are timed.
    const report::PreparedReport pages = prepareWestern(report::SampleData::westernRows(30));
    qint64 bytes = 0;
    for (auto _ : state) bytes = directPdf(pages);
    state.counters["pdf_KB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_ListReport1000_PreparePdf(benchmark::State& state) {
    const report::MemoryRowSource rows = listRows(1000);
    int pages = 0;
    for (auto _ : state) {
        // The page count the 1,000 rows produced, reported as a counter after the loop.
        const report::PreparedReport prepared = prepareList(rows);
        pages = prepared.pageCount();
        benchmark::DoNotOptimize(enginePdf(prepared));
    }
    state.counters["pages"] = pages;
}

// Layout without export, set against the direct drawing to show what preparing alone costs.
void BM_ListReport1000_Prepare(benchmark::State& state) {
    const report::MemoryRowSource rows = listRows(1000);
    for (auto _ : state) benchmark::DoNotOptimize(prepareList(rows).pageCount());
}

void BM_ListReport1000_DirectPdf(benchmark::State& state) {
    const report::PreparedReport pages = prepareList(listRows(1000));
    for (auto _ : state) benchmark::DoNotOptimize(directPdf(pages));
}

BENCHMARK(BM_WesternPrescription30_PreparePdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WesternPrescription30_DirectPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListReport1000_PreparePdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListReport1000_Prepare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListReport1000_DirectPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication suffices as only painting and fonts are used, no widgets; fonts are
    // registered before any report lays out text.
    QGuiApplication app(argc, argv);
    report::Fonts::registerFonts();
    return bench::RatioReporter::runAll(
        argc, argv,
        {{"BM_WesternPrescription30_PreparePdf", "BM_WesternPrescription30_DirectPdf",
          "< 50 ms, PDF < 300 KB"},
         {"BM_ListReport1000_PreparePdf", "BM_ListReport1000_DirectPdf", "< 1000 ms"},
         {"BM_ListReport1000_Prepare", "BM_ListReport1000_DirectPdf", "layout alone"}});
}
