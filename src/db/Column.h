#pragma once

#include <QString>

#include "db/ValueKind.h"

namespace db {

// What a data set knows of one column of its result.
struct Column {
    QString name;      // the name the SELECT gives it (its alias, or the column itself)
    QString baseName;  // the base table's column it is written to; empty when it is computed
    ValueKind kind = ValueKind::Text;
    bool hidden = false;  // read only to find the row again (the key the SELECT did not name)
    bool isKey = false;
};

}  // namespace db
