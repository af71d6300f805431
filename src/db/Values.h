#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "db/ValueKind.h"

namespace db {

// Conversions between the values a data set holds and the texts the windows use.
namespace values {

// The canonical date-time text of the database: "yyyy-MM-dd hh:mm:ss".
inline const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

QString toText(const QVariant& value, ValueKind kind);

// The value stored for a text typed into a column of the given kind; throws db::Error
// naming the text and the column when it does not convert. An empty text gives NULL
// for every kind but text.
QVariant fromText(const QString& text, ValueKind kind, const QString& column);
// Brings any value to the column's kind (a number into a text column, a text into a
// date-time column ...); throws db::Error like fromText.
QVariant convert(const QVariant& value, ValueKind kind, const QString& column);

double toDouble(const QVariant& value, const QString& column);
QDateTime toDateTime(const QVariant& value, const QString& column);

}  // namespace values
}  // namespace db
