/*
 * Supplies the built-in templates' names and their bytes from the library's embedded resources,
 * registering those resources on first use.
 */
#include "report/DefaultTemplates.h"

#include <QFile>

// The resources of a static library are linked only when something refers to them.
static void initTemplateResources() {
    // Q_INIT_RESOURCE has to be used outside any namespace, which is why this helper sits at file
    // scope.
    Q_INIT_RESOURCE(report_templates);
}

namespace report {

QString DefaultTemplates::westernName() {
    return QStringLiteral("门诊中西药处方");
}
QString DefaultTemplates::herbalName() {
    return QStringLiteral("门诊中草药处方");
}
QStringList DefaultTemplates::names() {
    return {westernName(), herbalName()};
}

QString DefaultTemplates::fileName(const QString& name) {
    return name + QStringLiteral(".rmf");
}

QByteArray DefaultTemplates::content(const QString& name) {
    // The comma expression runs the registration once, on the first call, through a function-local
    // static.
    static const bool initialized = (initTemplateResources(), true);
    Q_UNUSED(initialized);
    // Unknown names return empty bytes without reading resources.
    if (!names().contains(name)) return {};
    QFile file(QStringLiteral(":/report/templates/") + fileName(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace report
