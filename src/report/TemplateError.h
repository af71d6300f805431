#pragma once

#include "report/Error.h"

namespace report {

// A template that does not parse: the message names the line (1-based) and what is wrong.
class TemplateError : public Error {
public:
    TemplateError(int line, const QString& problem)
        : Error(QStringLiteral("报表模板第 %1 行：%2").arg(line).arg(problem)),
          m_line(line),
          m_problem(problem) {}
    int line() const { return m_line; }
    const QString& problem() const { return m_problem; }

private:
    int m_line;
    QString m_problem;
};

}  // namespace report
