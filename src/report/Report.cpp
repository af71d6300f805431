/*
 * Loads and keeps a report template, then lays it out with the row source and the variable
 * callback into a PreparedReport.
 */
#include "report/Report.h"

#include "report/Error.h"
#include "report/Fonts.h"
#include "report/Preparer.h"
#include "report/TemplateParser.h"

namespace report {

void Report::loadFromFile(const QString& path) {
    // The parser throws before the assignment happens, so a failed load keeps whatever template
    // was loaded earlier.
    m_template = TemplateParser::parseFile(path);
}

void Report::loadFromData(const QByteArray& xml) {
    m_template = TemplateParser::parse(xml);
}

void Report::setTemplate(const ReportTemplate& reportTemplate) {
    m_template = reportTemplate;
}

const ReportTemplate& Report::reportTemplate() const {
    if (!m_template) throw Error(QStringLiteral("没有加载报表模板"));
    return *m_template;
}

PreparedReport Report::prepare() const {
    Fonts::registerFonts();
    Preparer preparer(reportTemplate(), m_rows, m_variables);
    return preparer.run();
}

}  // namespace report
