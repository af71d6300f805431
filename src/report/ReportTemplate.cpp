/*
 * Looks up a template's bands by kind and collects the references made by its text objects.
 */
#include "report/ReportTemplate.h"

#include "report/TextExpander.h"

namespace report {

const Band* ReportTemplate::band(BandKind kind) const {
    for (const Band& band : bands)
        if (band.kind == kind) return &band;
    return nullptr;
}

QStringList ReportTemplate::references() const {
    QStringList names;
    for (const Band& band : bands) {
        for (const ReportObject& object : band.objects) {
            if (object.kind != ObjectKind::Text) continue;
            for (const QString& name : TextExpander::references(object.text))
                if (!names.contains(name.toUpper())) names.append(name.toUpper());
        }
    }
    return names;
}

}  // namespace report
