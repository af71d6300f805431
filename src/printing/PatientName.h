#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace printing {

// Whether the printed prescription carries the patient's name. The system parameter
// "处方打印患者姓名" in MZ_System decides: "是" gives the forms the stored name in MZNAME,
// anything else (and a database without the row) the literal "※※※※".
class PatientName {
public:
    static QString parameterName() { return QStringLiteral("处方打印患者姓名"); }

    static bool printed(db::Connection& connection);
    // The MZNAME item of a report query's column list.
    static QString column(bool printed);
};

}  // namespace printing
