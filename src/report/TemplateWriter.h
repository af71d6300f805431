#pragma once

#include <QByteArray>

#include "report/ReportTemplate.h"

class QXmlStreamWriter;

namespace report {

// Writes a template in the format TemplateParser reads; parsing what it writes gives the
// same template. Attributes at their default value are left out, so the text stays short.
class TemplateWriter {
public:
    static QByteArray write(const ReportTemplate& reportTemplate);
    // A number of millimetres or points as the template writes it (at most 3 decimals).
    static QString number(double value);

private:
    static void writePage(QXmlStreamWriter& xml, const PageSetup& page);
    static void writeBackground(QXmlStreamWriter& xml, const BackgroundPicture& picture);
    static void writeBand(QXmlStreamWriter& xml, const Band& band, const FontSpec& defaultFont);
    static void writeText(QXmlStreamWriter& xml, const ReportObject& object, const FontSpec& defaultFont);
    static void writeLine(QXmlStreamWriter& xml, const ReportObject& object);
    static void writeRect(QXmlStreamWriter& xml, const ReportObject& object);
    static void writeImage(QXmlStreamWriter& xml, const ReportObject& object);
};

}  // namespace report
