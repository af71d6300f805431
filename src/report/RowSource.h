#pragma once

#include <QStringList>
#include <QVariant>

namespace report {

// The rows a report prints, read by column name. Column names are matched without regard
// to letter case (some databases fold them). A null or invalid value prints empty.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual QStringList columns() const = 0;
    virtual QVariant value(int row, const QString& column) const = 0;
};

}  // namespace report
