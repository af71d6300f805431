// Fuzz target: the report template reader, as printing and the template store load a stored
// template. A template that loads has the references of its texts listed and expanded with
// values of every kind, as preparing a report does.
#include <QByteArray>
#include <QDateTime>
#include <QVariant>
#include <cstdint>
#include <cstdlib>

#include "report/Report.h"
#include "report/TemplateError.h"
#include "report/TextExpander.h"

using namespace report;

namespace {

QVariant sampleValue(const QString& name) {
    switch (qHash(name) % 5) {
        case 0:
            return QStringLiteral("阿莫西林胶囊");
        case 1:
            return 1234.5678;
        case 2:
            return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        case 3:
            return QVariant();
        default:
            return -7;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    Report report;
    try {
        report.loadFromData(xml);
    } catch (const TemplateError& error) {
        if (error.line() < 1 || error.problem().isEmpty()) std::abort();
        return 0;
    }
    const ReportTemplate& loaded = report.reportTemplate();
    loaded.references();
    for (const Band& band : loaded.bands) {
        for (const ReportObject& object : band.objects) {
            if (object.kind == ObjectKind::Text) TextExpander::expand(object.text, sampleValue, object.format);
        }
    }
    return 0;
}
