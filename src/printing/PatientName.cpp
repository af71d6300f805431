/*
 * Reads the parameter on each call and turns the choice into the name item of the report SQL.
 */
#include "printing/PatientName.h"

#include "app/SystemParameter.h"

namespace printing {

bool PatientName::printed(db::Connection& connection) {
    return app::SystemParameter::value(parameterName(), connection) == u"是"_qs;
}

QString PatientName::column(bool printed) {
    return printed ? u"MZNAME"_qs : u"'※※※※' AS MZNAME"_qs;
}

}  // namespace printing
