#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "db/ValueKind.h"

namespace db {

class DataSet;

// One column of a data set, read and written at the set's current row. A handle: cheap
// to copy, valid while the set keeps its columns (until it is closed or reopened).
class Field {
public:
    Field(DataSet* set, int index) : m_set(set), m_index(index) {}

    int index() const { return m_index; }
    const QString& name() const;
    ValueKind kind() const;

    QVariant value() const;
    bool isNull() const;
    QString asString() const;    // NULL reads as ""
    int asInteger() const;       // NULL reads as 0; throws db::Error when the text is no number
    double asFloat() const;      // NULL reads as 0
    bool asBoolean() const;
    QDateTime asDateTime() const;

    // Setters put the current row into edit state when it is browsed. A value that does
    // not convert to the column's kind raises db::Error naming the value and the column,
    // and changes nothing. An empty text stores NULL in a column that is not text.
    void setValue(const QVariant& value);
    void setAsString(const QString& text);
    void setAsInteger(int value) { setValue(value); }
    void setAsFloat(double value) { setValue(value); }
    void setAsBoolean(bool value) { setValue(value); }
    void setAsDateTime(const QDateTime& value) { setValue(value); }
    void clear() { setValue(QVariant()); }

private:
    DataSet* m_set;
    int m_index;
};

}  // namespace db
