#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace printing {

// What the forms print about a stored prescription beyond its rows: the number of doses
// of its herbs (中药副数, ZYFS), its department and its doctor.
struct PrescriptionFacts {
    // The dose count of the herbal lines (YPFL "中草药"); when they differ, the count most
    // of them have (of equally common counts, the one met first in line order); empty
    // without herbal lines that carry one.
    QString doses;
    QString office;  // MZOffice
    QString doctor;  // MainDoctor

    // Read from the lines stored under the number; all empty when there are none.
    static PrescriptionFacts read(const QString& number, db::Connection& connection);
};

}  // namespace printing
