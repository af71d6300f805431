// The report variables both forms may use, answered by name (any letter case); a name not
// in the table is left unanswered and prints empty.
#include <QLatin1StringView>

#include "app/TForm_LongIn.h"
#include "prescription/TForm_CFLR.h"
#include "printing/TForm_PRINT.h"

namespace {

struct Variable {
    QLatin1StringView name;
    QString (*value)(const TForm_PRINT& window);
};

const Variable kVariables[] = {
    {QLatin1StringView("ZJE"), [](const TForm_PRINT&) { return PrintZJE; }},
    {QLatin1StringView("YYMC"), [](const TForm_PRINT&) { return HospitalName; }},
    {QLatin1StringView("JS"), [](const TForm_PRINT& w) { return w.facts().doses; }},
    {QLatin1StringView("KB"), [](const TForm_PRINT& w) { return w.facts().office; }},
    {QLatin1StringView("YS"), [](const TForm_PRINT& w) { return w.facts().doctor; }},
    {QLatin1StringView("CFLB"), [](const TForm_PRINT& w) { return w.facts().kind; }},
};

}  // namespace

QVariant TForm_PRINT::RMReport1GetValue(const QString& name) const {
    for (const Variable& variable : kVariables)
        if (name.compare(variable.name, Qt::CaseInsensitive) == 0) return variable.value(*this);
    return {};
}
