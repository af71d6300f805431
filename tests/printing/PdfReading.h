#pragma once

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace print_test {

// What poppler's tools read from a PDF file: its text, its page facts, its fonts.
inline QString popplerOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString pdfText(const QString& pdf) {
    return popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                       QStringLiteral("-")});
}

// The box of the first word of the first page that reads `word`, in millimetres from the
// page's top-left corner; empty when there is none.
inline QRectF pdfWordBox(const QString& pdf, const QString& word) {
    const QString html = popplerOutput(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("1"), pdf, QStringLiteral("-")});
    static const QRegularExpression pattern(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const double mm = 25.4 / 72.0;
    for (auto it = pattern.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(5) == word)
            return QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                          QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm));
    }
    return {};
}

// The first page drawn in gray at `dpi` (pdftoppm): for what is drawn rather than written.
inline QImage pdfPageImage(const QString& pdf, int dpi) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    popplerOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                               QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                               pdf, stem});
    return QImage(stem + QStringLiteral(".pgm"));
}

// Whether some pixel column between `xFrom` and `xTo` (millimetres) is dark all the way
// from `yFrom` to `yTo`: a vertical line drawn there.
inline bool hasVerticalLine(const QImage& page, int dpi, double xFrom, double xTo, double yFrom, double yTo) {
    const double px = dpi / 25.4;
    for (int x = qRound(xFrom * px); x <= qRound(xTo * px) && x < page.width(); ++x) {
        bool dark = true;
        for (int y = qRound(yFrom * px); dark && y <= qRound(yTo * px) && y < page.height(); ++y)
            dark = qGray(page.pixel(x, y)) < 160;
        if (dark) return true;
    }
    return false;
}

// Whether anything is drawn inside the rectangle (millimetres).
inline bool hasInk(const QImage& page, int dpi, const QRectF& mm) {
    const double px = dpi / 25.4;
    for (int y = qRound(mm.top() * px); y <= qRound(mm.bottom() * px) && y < page.height(); ++y)
        for (int x = qRound(mm.left() * px); x <= qRound(mm.right() * px) && x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 160) return true;
    return false;
}

}  // namespace print_test
