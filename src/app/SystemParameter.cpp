#include "app/SystemParameter.h"

#include "db/DataSet.h"
#include "db/Query.h"
#include "db/Quote.h"

namespace app {

std::optional<QString> SystemParameter::value(const QString& type, db::Connection& connection) {
    const auto row = db::openQuery(
        QStringLiteral("SELECT Parameter FROM MZ_System where Type=") + db::quote(type), connection);
    row->first();
    if (row->isEmpty()) return std::nullopt;
    return row->fieldByName(QStringLiteral("Parameter")).asString().trimmed();
}

}  // namespace app
