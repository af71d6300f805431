#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

#include "report/MemoryRowSource.h"
#include "report/PreparedReport.h"
#include "report/Report.h"

namespace reporttest {

// Prepares a template given as XML text.
inline report::PreparedReport prepare(const QString& xml, const report::RowSource* rows = nullptr,
                                      report::VariableCallback variables = {}) {
    report::Report report;
    report.loadFromData(xml.toUtf8());
    report.setRowSource(rows);
    report.setVariables(std::move(variables));
    return report.prepare();
}

// A template on a small page (100 x 100 mm, margins 5, so 90 mm of content) with the
// given bands' XML.
inline QString smallPage(const QString& bands) {
    return QStringLiteral(
               "<report version=\"1\" name=\"测试\">\n"
               "<page width=\"100\" height=\"100\" margins=\"5\"/>\n"
               "<font family=\"宋体\" size=\"10\"/>\n%1</report>\n")
        .arg(bands);
}

// Rows with one column of the given values.
inline report::MemoryRowSource column(const QString& name, const QStringList& values) {
    report::MemoryRowSource rows({name});
    for (const QString& value : values) rows.addRow(QVariantList{value});
    return rows;
}

inline QList<report::Primitive> texts(const report::PreparedPage& page) {
    QList<report::Primitive> found;
    for (const report::Primitive& p : page.primitives)
        if (p.kind == report::Primitive::Kind::Text) found.append(p);
    return found;
}

inline QStringList textsOf(const report::PreparedPage& page) {
    QStringList found;
    for (const report::Primitive& p : texts(page)) found.append(p.text);
    return found;
}

// Text of all the page's lines joined in drawing order.
inline QString joined(const report::PreparedReport& prepared) {
    QString all;
    for (const report::PreparedPage& page : prepared.pages()) all += textsOf(page).join(QString());
    return all;
}

// The first text line on any page that contains `needle`; page index in *page.
inline const report::Primitive* findText(const report::PreparedReport& prepared, const QString& needle,
                                         int* page = nullptr) {
    for (int i = 0; i < prepared.pageCount(); ++i) {
        for (const report::Primitive& p : prepared.page(i).primitives) {
            if (p.kind == report::Primitive::Kind::Text && p.text.contains(needle)) {
                if (page) *page = i;
                return &p;
            }
        }
    }
    return nullptr;
}

// Runs a program and returns its standard output (UTF-8); empty when it fails.
inline QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode) *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace reporttest
