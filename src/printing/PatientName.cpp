#include "printing/PatientName.h"

#include "db/DataSet.h"
#include "db/Query.h"
#include "db/Quote.h"

namespace printing {

bool PatientName::printed(db::Connection& connection) {
    const auto row = db::openQuery(
        u"SELECT Parameter FROM MZ_System where Type="_qs + db::quote(parameterName()), connection);
    row->first();
    return !row->isEmpty() && row->fieldByName(u"Parameter"_qs).asString().trimmed() == u"是"_qs;
}

QString PatientName::column(bool printed) {
    return printed ? u"MZNAME"_qs : u"'※※※※' AS MZNAME"_qs;
}

}  // namespace printing
