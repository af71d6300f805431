/*
 * Converts values between the types a data set holds and the texts shown in windows. fromText
 * parses typed text by column kind; convert first takes direct paths for values already of a
 * fitting type and otherwise sends the value's text through fromText; toText goes the other way.
 * Date-time text is tried with a digit-by-digit reader for the canonical form before a list of Qt
 * formats. Every failed conversion throws db::Error through one helper that names the text, the
 * column and the kind.
 */
#include "db/Values.h"

#include <QLocale>
#include <cmath>

#include "db/Error.h"
#include "platform/NumberText.h"

namespace db::values {

namespace {

// Declared noreturn, so a switch case that calls it needs no break or return after it. The message
// carries the rejected text, the column name and the kind word passed in.
[[noreturn]] void notConvertible(const QString& text, const QString& column, const char* what) {
    throw Error(QStringLiteral("“%1”不是字段 %2 的有效%3。").arg(text, column, QString::fromUtf8(what)));
}

bool parseNumber(const QString& text, double* out) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(value)) *out = value;
    return ok && std::isfinite(value);
}

// "yyyy-MM-dd hh:mm:ss" read digit by digit: stored timestamps come in this form, and
// QDateTime::fromString is slow for a history of many lines.
QDateTime parseCanonical(const QString& t) {
    // Only the exact 19-character shape passes, with a space or a T between date and time.
    // Anything else returns invalid, so parseDateTime goes on to the slower formats.
    if (t.size() != 19 || t[4] != u'-' || t[7] != u'-' || (t[10] != u' ' && t[10] != u'T') || t[13] != u':' ||
        t[16] != u':')
        return {};
    auto number = [&](int from, int length) {
        int value = 0;
        for (int i = from; i < from + length; ++i) {
            // A non-digit gives -1, which makes the QDate or QTime below invalid rather than
            // throwing.
            if (!t[i].isDigit()) return -1;
            value = value * 10 + t[i].digitValue();
        }
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    // Digits that form no real day, such as day 30 of February, also give an invalid result here.
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

QDateTime parseDateTime(const QString& text) {
    const QString t = text.trimmed();
    if (const QDateTime fast = parseCanonical(t); fast.isValid()) return fast;
    // Tried in order, and the first format that parses wins. Between them they cover minutes only,
    // a date alone and milliseconds.
    for (const char* format : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd",
                               "yyyy-MM-ddThh:mm:ss.zzz", "yyyy-MM-dd hh:mm:ss.zzz"}) {
        const QDateTime value = QDateTime::fromString(t, QLatin1String(format));
        if (value.isValid()) return value;
    }
    return {};
}

}  // namespace

QString toText(const QVariant& value, ValueKind kind) {
    // NULL shows as an empty text for every kind.
    if (value.isNull()) return {};
    switch (kind) {
        case ValueKind::Float:
        case ValueKind::Integer: {
            bool ok = false;
            const double number = value.toDouble(&ok);
            return ok ? platform::NumberText::of(number) : value.toString();
        }
        case ValueKind::Boolean:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case ValueKind::DateTime:
            // Only a real QDateTime is reformatted; a date-time held as text is shown as it
            // stands.
            if (value.metaType().id() == QMetaType::QDateTime)
                return value.toDateTime().toString(kDateTimeFormat);
            return value.toString();
        case ValueKind::Text:
            // A double or a date-time in a text column is formatted as the numeric and date-time
            // kinds would show it.
            if (value.metaType().id() == QMetaType::Double) return platform::NumberText::of(value.toDouble());
            if (value.metaType().id() == QMetaType::QDateTime)
                return value.toDateTime().toString(kDateTimeFormat);
            return value.toString();
    }
    return value.toString();
}

QVariant fromText(const QString& text, ValueKind kind, const QString& column) {
    // Text columns keep the input exactly, blanks and surrounding spaces included. Only the other
    // kinds turn a blank into NULL.
    if (kind == ValueKind::Text) return text;
    if (text.trimmed().isEmpty()) return QVariant();
    switch (kind) {
        case ValueKind::Float: {
            double number = 0;
            if (!parseNumber(text, &number)) notConvertible(text, column, "数值");
            return number;
        }
        case ValueKind::Integer: {
            double number = 0;
            // Whole numbers only, within ±2147483647. "3.0" gives 3 and "1e3" gives 1000, while
            // "2.5" or a value past that bound throws.
            if (!parseNumber(text, &number) || number != std::floor(number) ||
                std::fabs(number) > 2147483647.0)
                notConvertible(text, column, "整数");
            return int(number);
        }
        case ValueKind::Boolean: {
            // Compared after trimming and lowering the case, so " TRUE " and "Yes" both read as
            // true.
            const QString t = text.trimmed().toLower();
            if (t == u"true" || t == u"1" || t == u"是" || t == u"yes") return true;
            if (t == u"false" || t == u"0" || t == u"否" || t == u"no") return false;
            notConvertible(text, column, "逻辑值");
        }
        case ValueKind::DateTime: {
            const QDateTime value = parseDateTime(text);
            if (!value.isValid()) notConvertible(text, column, "日期时间");
            return value;
        }
        case ValueKind::Text:
            break;
    }
    return text;
}

QVariant convert(const QVariant& value, ValueKind kind, const QString& column) {
    if (value.isNull()) return QVariant();
    // Each kind first accepts the value types it can take directly. Anything else breaks out of
    // the switch to the text round trip at the end.
    const int type = value.metaType().id();
    switch (kind) {
        case ValueKind::Text:
            return toText(value, ValueKind::Text);
        case ValueKind::Float:
            if (type == QMetaType::Double) return value;
            if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Bool ||
                type == QMetaType::UInt || type == QMetaType::ULongLong || type == QMetaType::Float)
                return value.toDouble();
            break;
        case ValueKind::Integer:
            if (type == QMetaType::Int) return value;
            if (type == QMetaType::LongLong || type == QMetaType::Bool || type == QMetaType::UInt)
                return value.toInt();
            break;
        case ValueKind::Boolean:
            if (type == QMetaType::Bool) return value;
            if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double)
                return value.toDouble() != 0;
            break;
        case ValueKind::DateTime:
            if (type == QMetaType::QDateTime) return value;
            if (type == QMetaType::QDate) return value.toDate().startOfDay();
            break;
    }
    // Example: the double 2.5 for an Integer column matches no direct case, so it becomes "2.5"
    // and fromText rejects it. The string "12" becomes the int 12.
    return fromText(value.toString(), kind, column);
}

double toDouble(const QVariant& value, const QString& column) {
    // NULL and a blank text both count as 0. Any other non-numeric text must parse or it throws.
    if (value.isNull()) return 0;
    const int type = value.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong ||
        type == QMetaType::Bool)
        return value.toDouble();
    double number = 0;
    const QString text = value.toString();
    if (text.trimmed().isEmpty()) return 0;
    if (!parseNumber(text, &number)) notConvertible(text, column, "数值");
    return number;
}

QDateTime toDateTime(const QVariant& value, const QString& column) {
    // NULL and a blank text give an invalid QDateTime. A QDate becomes the start of that day.
    if (value.isNull()) return {};
    if (value.metaType().id() == QMetaType::QDateTime) return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate) return value.toDate().startOfDay();
    const QString text = value.toString();
    if (text.trimmed().isEmpty()) return {};
    const QDateTime parsed = parseDateTime(text);
    if (!parsed.isValid()) notConvertible(text, column, "日期时间");
    return parsed;
}

}  // namespace db::values
