#pragma once

#include <QProcess>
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

}  // namespace print_test
