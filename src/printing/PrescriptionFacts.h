#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace printing {

// What the forms print about a stored prescription beyond its rows: the number of doses
// of its herbs (中药副数, ZYFS), its department, its doctor and its kind of prescription.
struct PrescriptionFacts {
    // The dose count of the herbal lines (YPFL "中草药"); when they differ, the count most
    // of them have (of equally common counts, the one met first in line order); empty
    // without herbal lines that carry one.
    QString doses;
    QString office;  // MZOffice
    QString doctor;  // MainDoctor
    QString kind;    // CFLB: "急诊", "儿科" or empty (kindOf)

    // The kind of prescription form the pharmacy needs to see: "急诊" when the department's
    // name holds "急诊"; "儿科" when it holds "儿" or the patient is younger than 14 years
    // (MZAGEONE); otherwise empty. An age that is no number counts as unknown.
    static QString kindOf(const QString& office, const QString& years);

    // Read from the lines stored under the number; all empty when there are none.
    static PrescriptionFacts read(const QString& number, db::Connection& connection);
};

}  // namespace printing
