#pragma once

#include <QString>
#include <QVariant>

namespace report {

// Turns a value into printed text by a reference's format:
// - none: dates as "yyyy-MM-dd hh:mm:ss" (a date alone as "yyyy-MM-dd"), numbers in their
//   shortest exact form ("12.5", "3"), other values as text;
// - starting with "0" or "#": a number pattern, e.g. "0.00", "#,##0.00", "0.00元"
//   (digits after the point: "0" always shown, "#" shown when not zero; "," groups
//   thousands; text after the pattern is appended);
// - starting with "+": a unit appended unless the value is empty or already ends with it,
//   e.g. "+岁" prints "30" as "30岁" and "30岁" unchanged;
// - anything else: a date and time pattern in Qt's letters ("yyyy-MM-dd", "hh:mm").
// A value that the format cannot read (a text that is no number or no date) prints as it is.
class ValueFormatter {
public:
    static QString format(const QVariant& value, const QString& format);

private:
    static QString plain(const QVariant& value);
    static QString number(const QVariant& value, const QString& format);
    static QString unit(const QVariant& value, const QString& unit);
    static QString dateTime(const QVariant& value, const QString& format);
};

}  // namespace report
