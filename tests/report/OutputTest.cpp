/*
 * Checks every output path of a prepared report: PDF export, printing, JPEG pages, saved prepared
 * files and printer calibration. Each result is compared with the prepared report. PDFs are read
 * back with pdftotext, pdffonts and pdfinfo, and the drawing steps are captured by a recording
 * paint device at two resolutions. westernForm builds the report used most often from the western
 * default template and sample data. pdfWords and expectPlacedAsPrepared turn a PDF page back into
 * millimetre word boxes and compare them with the prepared text primitives.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "RecordingDevice.h"
#include "ReportTestSupport.h"
#include "report/DefaultTemplates.h"
#include "report/Error.h"
#include "report/Exporter.h"
#include "report/Renderer.h"
#include "report/SampleData.h"
#include "report/Units.h"

using namespace report;
using reporttest::findText;

namespace {

// rows is passed by address, so prepare runs while rows is still alive.
PreparedReport westernForm(int lines = 8) {
    Report report;
    report.loadFromData(DefaultTemplates::content(DefaultTemplates::westernName()));
    const MemoryRowSource rows = SampleData::westernRows(lines);
    report.setRowSource(&rows);
    report.setVariables(SampleData::variables());
    return report.prepare();
}

struct Word {
    QString text;
    QRectF box;  // mm
};

// The words pdftotext finds on a page, with their boxes in millimetres.
QList<Word> pdfWords(const QString& pdf, int page = 1) {
    // -bbox prints each word with its box in points, -f and -l limit the output to one page, and -
    // writes it to standard output.
    const QString html = reporttest::run(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                      QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    // Groups 1 to 5 capture xMin, yMin, xMax, yMax and the word's text. The pattern is static, so
    // it is compiled once.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    // 25.4 / 72 ≈ 0.353 mm per point, so xMin 72 becomes 25.4 mm.
    const double mm = kMmPerInch / kPointsPerInch;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append(
            {m.captured(5), QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                                   QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm))});
    }
    return words;
}

// Returns the first word with exactly this text, or nullptr.
const Word* wordOf(const QList<Word>& words, const QString& text) {
    for (const Word& word : words)
        if (word.text == text) return &word;
    return nullptr;
}

// The PDF places a text where the prepared report says: same left edge, baseline inside
// the word's box.
void expectPlacedAsPrepared(const QString& pdf, const PreparedReport& prepared, const QStringList& texts) {
    const QList<Word> words = pdfWords(pdf);
    for (const QString& text : texts) {
        const Primitive* primitive = findText(prepared, text);
        const Word* word = wordOf(words, text);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(primitive && word) << text.toStdString();
        // The left edges may differ by 0.3 mm, and the prepared baseline must fall strictly inside
        // the word's box.
        EXPECT_NEAR(word->box.left(), primitive->rect.left(), 0.3) << text.toStdString();
        EXPECT_GT(primitive->baseline, word->box.top()) << text.toStdString();
        EXPECT_LT(primitive->baseline, word->box.bottom()) << text.toStdString();
    }
}

}  // namespace

TEST(Output, PdfKeepsChineseTextExtractableWithEmbeddedPackageFonts) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("处方.pdf"));
    const PreparedReport prepared = westernForm();
    Exporter::toPdf(prepared, pdf);

    const QString text =
        reporttest::run(QStringLiteral("pdftotext"),
                        {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    for (const char* expected :
         {"示例县人民医院", "处 方 笺", "临床诊断：急性上呼吸道感染", "阿莫西林胶囊", "注射用头孢曲松钠",
          "静脉滴注", "一日三次", "※※※※", "金额：156.30 元", "审核：", "发药："})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    const QString fonts = reporttest::run(QStringLiteral("pdffonts"), {pdf});
    // pdffonts prints two header lines before the font lines. Font names may contain spaces, so
    // columns are counted from the end. The last five are emb, sub, uni and the two-part object
    // ID, which makes size - 5 the emb column.
    const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty()) << fonts.toStdString();
    for (const QString& line : lines) {
        // Every font must be one of the two families the check names, must not be the family it
        // rejects, and must be embedded.
        EXPECT_FALSE(line.contains(QStringLiteral("Noto"), Qt::CaseInsensitive)) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("UMing")) || line.contains(QStringLiteral("WenQuanYi")))
            << line.toStdString();
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        ASSERT_GE(columns.size(), 5);
        EXPECT_EQ(columns.at(columns.size() - 5), QStringLiteral("yes"))
            << "embedded: " << line.toStdString();
    }
}

// A text set in 黑体 must come out of the PDF as the same characters, spaces included.
TEST(Output, HeiTextStaysReadableInThePdf) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("hei.pdf"));
    Exporter::toPdf(
        reporttest::prepare(reporttest::smallPage(QStringLiteral(
            "<band kind=\"reportTitle\" height=\"10\"><text x=\"0\" y=\"0\" width=\"90\" height=\"10\" "
            "font=\"黑体\">门诊处方笺 调配 核对</text></band>"))),
        pdf);
    const QString text =
        reporttest::run(QStringLiteral("pdftotext"),
                        {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("门诊处方笺 调配 核对"))) << text.toStdString();
}

TEST(Output, ScreenPdfAndPrinterShareOneLayout) {
    const PreparedReport prepared = westernForm();
    const PreparedPage& page = prepared.page(0);

    // Any device: the same steps at the same millimetres, whatever its resolution.
    QList<QList<reporttest::RecordingDevice::Step>> runs;
    // Draws on a 148 by 210 mm device at 96 and at 600 dpi, then divides every recorded point by
    // pixels per millimetre to get millimetres.
    for (const int dpi : {96, 600}) {
        const double pxPerMm = dpiToPxPerMm(dpi);
        reporttest::RecordingDevice device(QSize(qRound(148 * pxPerMm), qRound(210 * pxPerMm)), dpi);
        QPainter painter(&device);
        Renderer::drawPage(painter, page, pxPerMm);
        painter.end();
        QList<reporttest::RecordingDevice::Step> steps = device.steps();
        for (auto& step : steps) {
            step.at /= pxPerMm;
            step.to /= pxPerMm;
        }
        runs.append(steps);
    }
    // Both resolutions must give the same steps, more than 50 of them, within 0.01 mm.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    ASSERT_GT(runs[0].size(), 50);
    for (qsizetype i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i].text, runs[1][i].text);
        EXPECT_NEAR(runs[0][i].at.x(), runs[1][i].at.x(), 0.01) << i;
        EXPECT_NEAR(runs[0][i].at.y(), runs[1][i].at.y(), 0.01) << i;
        EXPECT_NEAR(runs[0][i].to.x(), runs[1][i].to.x(), 0.01) << i;
        EXPECT_NEAR(runs[0][i].to.y(), runs[1][i].to.y(), 0.01) << i;
    }
    // ... and where the prepared report put them (a line may be drawn in several pieces).
    using Kind = reporttest::RecordingDevice::Step::Kind;
    QList<reporttest::RecordingDevice::Step> drawn;
    for (const auto& s : runs[1])
        if (s.kind == Kind::Text) drawn.append(s);
    // next walks the recorded text steps. For each prepared text, the first piece must start at
    // its left edge and baseline, and pieces are joined until they are as long as the text.
    qsizetype next = 0;
    for (const Primitive& p : reporttest::texts(page)) {
        ASSERT_LT(next, drawn.size());
        EXPECT_NEAR(drawn[next].at.x(), p.rect.left(), 0.01) << p.text.toStdString();
        EXPECT_NEAR(drawn[next].at.y(), p.baseline, 0.01) << p.text.toStdString();
        QString pieces;
        while (next < drawn.size() && pieces.size() < p.text.size()) pieces += drawn[next++].text;
        EXPECT_EQ(pieces, p.text);
    }
    // No drawn text may be left without a prepared text.
    EXPECT_EQ(next, drawn.size());

    // The PDF export and a printer (writing PDF at its own resolution) place the texts there too.
    QTemporaryDir dir;
    const QString exported = dir.filePath(QStringLiteral("exported.pdf"));
    Exporter::toPdf(prepared, exported);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    // The printer writes a high-resolution PDF, which can be read back like the export.
    Exporter::print(prepared, printer);
    const QStringList probes = {QStringLiteral("示例县人民医院"), QStringLiteral("处方号：240315093012"),
                                QStringLiteral("阿莫西林胶囊"), QStringLiteral("×6支"),
                                QStringLiteral("审核：")};
    expectPlacedAsPrepared(exported, prepared, probes);
    expectPlacedAsPrepared(dir.filePath(QStringLiteral("printed.pdf")), prepared, probes);
}

TEST(Output, JpegPagesAreGrayscaleAtTheRequestedResolution) {
    QTemporaryDir dir;
    // Forty 5 mm rows fill the three pages asserted below.
    const MemoryRowSource rows =
        reporttest::column(QStringLiteral("V"), QStringList(40, QStringLiteral("阿莫西林")));
    const PreparedReport prepared =
        reporttest::prepare(reporttest::smallPage(QStringLiteral(
                                "<band kind=\"masterData\" height=\"5\"><text x=\"0\" y=\"0\" width=\"90\" "
                                "height=\"5\" color=\"#c03030\">[V]</text></band>")),
                            &rows);
    ASSERT_EQ(prepared.pageCount(), 3);
    for (const int dpi : {96, 200}) {
        const QStringList files = Exporter::toJpeg(
            prepared, dir.filePath(QStringLiteral("第%1页-") + QString::number(dpi) + ".jpg"), dpi);
        ASSERT_EQ(files.size(), 3);
        // The small page is 100 mm square. At 96 dpi, 100 / 25.4 × 96 = 377.95 rounds to 378
        // pixels; at 200 dpi, 787.4 rounds to 787.
        const int expected = qRound(100 / 25.4 * dpi);
        for (const QString& file : files) {
            QImageReader reader(file);
            EXPECT_EQ(reader.format(), QByteArray("jpeg"));
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << file.toStdString();
            EXPECT_EQ(image.size(), QSize(expected, expected));
            EXPECT_EQ(image.format(), QImage::Format_Grayscale8) << "one channel: gray";
            // Dots per metre × 0.0254 is dots per inch, which must match the requested dpi within
            // half a dot.
            EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, dpi, 0.5);
            int dark = 0;
            // The text colour #c03030 has qGray (192·11 + 48·16 + 48·5) / 32 = 97, below 128, so
            // its pixels count as dark.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
            EXPECT_GT(dark, 0) << "the text is there";
        }
    }
    // With more than one page, -page goes before the extension. A single page keeps the given
    // name.
    EXPECT_EQ(Exporter::jpegPath(QStringLiteral("/a/处方.jpg"), 2, 3), QStringLiteral("/a/处方-2.jpg"));
    EXPECT_EQ(Exporter::jpegPath(QStringLiteral("/a/处方.jpg"), 1, 1), QStringLiteral("/a/处方.jpg"));
    // A dpi of 0 and a missing directory raise Error.
    EXPECT_THROW(Exporter::toJpeg(prepared, dir.filePath(QStringLiteral("x.jpg")), 0), Error);
    EXPECT_THROW(Exporter::toJpeg(prepared, dir.filePath(QStringLiteral("无此目录/x.jpg")), 96), Error);
    EXPECT_THROW(Exporter::toPdf(prepared, dir.filePath(QStringLiteral("无此目录/x.pdf"))), Error);
}

TEST(Output, PreparedReportSavedAndLoadedPrintsTheSamePrimitives) {
    // A small PNG logo makes the saved file carry image data too.
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
    }
    // Thirty long names in an unwrapped, framed 10 mm box give several pages and texts wider than
    // their box.
    const MemoryRowSource rows =
        reporttest::column(QStringLiteral("V"), QStringList(30, QStringLiteral("注射用头孢曲松钠")));
    const PreparedReport prepared = reporttest::prepare(
        reporttest::smallPage(
            QStringLiteral("<band kind=\"pageHeader\" height=\"12\"><image x=\"0\" y=\"0\" width=\"20\" "
                           "height=\"10\">%1</image>"
                           "<rect x=\"30\" y=\"0\" width=\"20\" height=\"10\" fill=\"#dddddd\"/>"
                           "<line x1=\"0\" y1=\"11\" x2=\"90\" y2=\"11\" style=\"dash\"/></band>"
                           "<band kind=\"masterData\" height=\"5\"><text x=\"0\" y=\"0\" width=\"10\" "
                           "height=\"5\" wrap=\"false\" "
                           "frame=\"all\">[V]</text></band>")
                .arg(QString::fromLatin1(png.toBase64()))),
        &rows);
    ASSERT_GT(prepared.pageCount(), 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("处方.rmp"));
    prepared.save(path);
    const PreparedReport loaded = PreparedReport::load(path);
    // Loading must give an equal report, including the clip that cuts the overlong text.
    EXPECT_TRUE(loaded == prepared);
    const Primitive* clipped = findText(loaded, QStringLiteral("注射用头孢曲松钠"));
    ASSERT_NE(clipped, nullptr);
    EXPECT_FALSE(clipped->clip.isEmpty()) << "a text wider than its box is cut, also after loading";
    // Each page rendered at 72 dpi must give the same image from both reports.
    for (int i = 0; i < prepared.pageCount(); ++i)
        EXPECT_EQ(Exporter::pageImage(loaded, i, 72, false), Exporter::pageImage(prepared, i, 72, false));

    // Damaged or foreign files raise an error instead of printing garbage.
    QByteArray bytes = prepared.toBytes();
    for (const QByteArray& damaged :
         {QByteArray(), QByteArray("MZRMP"), bytes.left(bytes.size() / 2),
          QByteArray("PK\x03\x04 not a report"), QByteArray(bytes).replace(5, 2, QByteArray("\x00\x09", 2))})
        EXPECT_THROW(PreparedReport::fromBytes(damaged), Error);
    EXPECT_THROW(PreparedReport::load(dir.filePath(QStringLiteral("无此文件.rmp"))), Error);
}

// A printer's calibration moves and scales what the printer draws, about the paper's
// corner, and nothing else: the preview, PDF export and JPEG replay the page untouched.
// The printer keeps the paper it was given and the form is drawn there at its true size.
TEST(Output, CalibrationMovesPrinterOutputOnlyOnThePaperChosen) {
    const PreparedReport prepared = westernForm();
    const PreparedPage& page = prepared.page(0);
    const int dpi = 600;
    const double pxPerMm = dpiToPxPerMm(dpi);
    // Each call records onto a fresh 210 by 297 mm device at 600 dpi, so every run starts from an
    // empty record.
    const auto record = [&](const std::function<void(QPainter&)>& draw) {
        reporttest::RecordingDevice device(QSize(qRound(210 * pxPerMm), qRound(297 * pxPerMm)), dpi);
        QPainter painter(&device);
        draw(painter);
        painter.end();
        return device.steps();
    };
    const auto plain = record([&](QPainter& p) { Renderer::drawPage(p, page, pxPerMm); });
    ASSERT_GT(plain.size(), 50);

    const struct {
        QPointF offset;
        double percent;
    } cases[] = {{{4.5, -2.0}, 100.0}, {{0, 0}, 97.5}, {{-1.5, 3.0}, 102.0}};
    // Each step must land at plain position × percent / 100 + offset, in millimetres. At 97.5 % a
    // step at 100 mm goes to 97.5 mm. With offset (4.5, -2.0) at 100 %, a step at (10, 20) goes to
    // (14.5, 18).
    for (const auto& c : cases) {
        const PrintCalibration calibration{c.offset, c.percent};
        const auto printed = record([&](QPainter& p) { Exporter::drawCalibrated(p, page, pxPerMm, calibration); });
        // Calibration moves steps but never adds or drops any.
        ASSERT_EQ(printed.size(), plain.size());
        const double scale = c.percent / 100.0;
        for (qsizetype i = 0; i < plain.size(); ++i) {
            const QPointF expected = plain[i].at / pxPerMm * scale + c.offset;
            EXPECT_NEAR(printed[i].at.x() / pxPerMm, expected.x(), 0.01) << i << " at " << c.percent;
            EXPECT_NEAR(printed[i].at.y() / pxPerMm, expected.y(), 0.01) << i << " at " << c.percent;
        }
    }

    // Through real files: the printer's PDF (A4 chosen for an A5 form) has the texts moved by
    // the offset; the exported PDF has them where the prepared report says.
    QTemporaryDir dir;
    const QString exported = dir.filePath(QStringLiteral("exported.pdf"));
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    Exporter::toPdf(prepared, exported);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    // An A4 printer gets the A5 form, which is drawn at its true size and moved by (6, 9.5) mm.
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QPointF offset(6.0, 9.5);
    Exporter::print(prepared, printer, PrintCalibration{offset, 100.0});
    const QStringList probes = {QStringLiteral("示例县人民医院"), QStringLiteral("阿莫西林胶囊"),
                                QStringLiteral("审核：")};
    expectPlacedAsPrepared(exported, prepared, probes);
    const QList<Word> words = pdfWords(printed);
    for (const QString& text : probes) {
        const Primitive* primitive = findText(prepared, text);
        const Word* word = wordOf(words, text);
        ASSERT_TRUE(primitive && word) << text.toStdString();
        // The printed words sit at the prepared place plus the offset, within 0.3 mm, with the
        // moved baseline inside the word's box.
        EXPECT_NEAR(word->box.left(), primitive->rect.left() + offset.x(), 0.3) << text.toStdString();
        EXPECT_GT(primitive->baseline + offset.y(), word->box.top()) << text.toStdString();
        EXPECT_LT(primitive->baseline + offset.y(), word->box.bottom()) << text.toStdString();
    }
    // pdfinfo names the page size in parentheses: A4 for the printed file, A5 for the export.
    EXPECT_TRUE(reporttest::run(QStringLiteral("pdfinfo"), {printed}).contains(QStringLiteral("(A4)")))
        << "the paper chosen stays";
    EXPECT_TRUE(reporttest::run(QStringLiteral("pdfinfo"), {exported}).contains(QStringLiteral("(A5)")));
}
