#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>

#include "report/ReportTemplate.h"

namespace report {

// Reads the template format: XML of our own, every length in millimetres.
//
//   <report version="1" name="...">
//     <page size="A5" orientation="portrait" marginLeft="8" marginTop="8" .../>
//     <font family="宋体" size="10"/>                       default font
//     <background x= y= scale=>Base64 of a PNG or JPEG</background>   the designer's backdrop
//     <band kind="pageHeader" height="30" canGrow="true" keepTogether="true" startNewPage="false">
//       <text x= y= width= height= font= size= bold= align="left|center|right"
//             valign="top|middle|bottom" wrap= canGrow= stretch= frame="all|left top ..."
//             frameWidth= padding= format= color= fill= boxLines=>处方号：[MZCFH]</text>
//       <line x1= y1= x2= y2= width= color= style="solid|dash|dot"/>
//       <rect x= y= width= height= lineWidth= color= fill= stretch=/>
//       <image x= y= width= height= keepAspect=>Base64 of a PNG or JPEG</image>
//     </band>
//   </report>
//
// Band kinds: reportTitle, pageHeader, masterData, pageFooter, reportSummary (each once).
// Anything unknown or malformed raises TemplateError naming the line.
class TemplateParser {
public:
    static ReportTemplate parse(const QByteArray& xml);
    static ReportTemplate parseFile(const QString& path);

private:
    explicit TemplateParser(const QByteArray& xml);

    ReportTemplate run();
    void readReport();
    void readPage();
    void readDefaultFont();
    void readBand();
    void readBackground();
    ReportObject readText();
    ReportObject readLine();
    ReportObject readRect();
    ReportObject readImage();

    void checkAttributes(const QStringList& allowed);
    bool has(const QString& name) const;
    QString text(const QString& name, const QString& fallback = {}) const;
    double number(const QString& name, double fallback, bool required = false, bool mayBeNegative = false);
    bool flag(const QString& name, bool fallback);
    QColor color(const QString& name, const QColor& fallback);
    void readFontAttributes(FontSpec* font);
    QRectF box(bool required = true);
    void skipToEnd();
    [[noreturn]] void fail(const QString& problem) const;
    [[noreturn]] void failInContent(const QString& problem) const;  // after reading an element's text

    QXmlStreamReader m_reader;
    ReportTemplate m_template;
    QSet<BandKind> m_seenBands;
};

}  // namespace report
