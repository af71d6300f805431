#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"
#include "report/RowSource.h"
#include "report/VariableCallback.h"

namespace report {

// A report: a template, the rows it prints and the variables it asks for. prepare() lays
// it out into pages that the preview, the printer and the exports replay.
//
//   report::Report report;
//   report.loadFromFile(path);            // TemplateError names the line of a fault
//   report.setRowSource(&rows);           // not owned; must outlive prepare()
//   report.setVariables([](const QString& name) -> QVariant { ... });
//   preview->setReport(report.prepare());
class Report {
public:
    Report() = default;

    void loadFromFile(const QString& path);    // throws Error, TemplateError
    void loadFromData(const QByteArray& xml);  // throws TemplateError
    void setTemplate(const ReportTemplate& reportTemplate);
    bool isLoaded() const { return m_template.has_value(); }
    const ReportTemplate& reportTemplate() const;  // throws Error when none is loaded

    void setRowSource(const RowSource* rows) { m_rows = rows; }
    const RowSource* rowSource() const { return m_rows; }
    void setVariables(VariableCallback variables) { m_variables = std::move(variables); }

    PreparedReport prepare() const;  // throws Error

private:
    std::optional<ReportTemplate> m_template;
    const RowSource* m_rows = nullptr;
    VariableCallback m_variables;
};

}  // namespace report
