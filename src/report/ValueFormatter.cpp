/*
 * Formats a QVariant by the first character of its format string: format() hands the value to
 * plain, number, unit or dateTime. The number and date branches fall back to plain when the value
 * cannot be read as a number or a date, so odd data still prints. The helpers in the anonymous
 * namespace read a number or a date-time from native types or from trimmed text, and print whole
 * doubles without a decimal part. Number patterns use the C locale, so the output does not depend
 * on the system's locale.
 */
#include "report/ValueFormatter.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace report {

namespace {

// Only the built-in numeric types count, so bool and char are not numbers here, and a QString such
// as "12" goes through toNumber's text branch instead.
bool isNumberType(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

bool toNumber(const QVariant& value, double* number) {
    bool ok = false;
    if (isNumberType(value)) {
        *number = value.toDouble(&ok);
        return ok;
    }
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray) return false;
    *number = value.toString().trimmed().toDouble(&ok);
    return ok;
}

// A QDate becomes midnight of that day with dateOnly set; text is trimmed and tried against the
// listed patterns, then a bare yyyy-MM-dd, then ISO, and the first valid parse wins; an invalid
// result means "no date".
QDateTime toDateTime(const QVariant& value, bool* dateOnly) {
    *dateOnly = false;
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    if (value.typeId() == QMetaType::QDate) {
        *dateOnly = true;
        return value.toDate().startOfDay();
    }
    if (value.typeId() != QMetaType::QString) return {};
    const QString text = value.toString().trimmed();
    // Text in yyyy/M/d form without a time fails the earlier patterns and parses with the last one
    // as a full date-time at midnight, so dateOnly stays false for it.
    for (const char* pattern : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz",
                                "yyyy-MM-dd hh:mm", "yyyy/M/d h:mm:ss", "yyyy/M/d"}) {
        const QDateTime parsed = QDateTime::fromString(text, QLatin1String(pattern));
        if (parsed.isValid()) return parsed;
    }
    // Reached only when no pattern with a time matched; only this dash form, not the slash form
    // above, sets dateOnly.
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid()) {
        *dateOnly = true;
        return date.startOfDay();
    }
    return QDateTime::fromString(text, Qt::ISODate);
}

// Whole values below 1e15 in magnitude print as integers (12.0 gives "12"), and the bound keeps
// the qint64 cast in range; other values, infinities and NaN included, use 15 significant digits,
// where 'g' drops trailing zeros (12.5 gives "12.5").
QString shortestNumber(double number) {
    if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
        return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'g', 15);
}

}  // namespace

// Invalid or null values print empty under every format; the "+" branch drops the plus, so "+岁"
// passes "岁" as the unit.
QString ValueFormatter::format(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull()) return {};
    if (format.isEmpty()) return plain(value);
    const QChar first = format.at(0);
    if (first == QLatin1Char('0') || first == QLatin1Char('#')) return number(value, format);
    if (first == QLatin1Char('+')) return unit(value, format.mid(1));
    return dateTime(value, format);
}

// Only Double and Float go through shortestNumber; integers and all other types use
// QVariant::toString.
QString ValueFormatter::plain(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (value.typeId() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return shortestNumber(value.toDouble());
    return value.toString();
}

// Example "#,##0.00元" with 1234.5: pattern "#,##0.00", suffix "元", fraction "00", two decimals
// minimum and maximum, grouping on, giving "1,234.50元".
QString ValueFormatter::number(const QVariant& value, const QString& format) {
    double number = 0;
    if (!toNumber(value, &number)) return plain(value);
    qsizetype end = 0;
    while (end < format.size() && QStringLiteral("0#,.").contains(format.at(end))) ++end;
    const QString pattern = format.left(end);
    const QString suffix = format.mid(end);
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString fraction = point < 0 ? QString() : pattern.mid(point + 1);
    const int minDecimals = static_cast<int>(fraction.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + static_cast<int>(fraction.count(QLatin1Char('#')));
    // Only a comma before the decimal point turns grouping on; with no point the whole pattern is
    // checked.
    const bool grouping = pattern.left(point < 0 ? pattern.size() : point).contains(QLatin1Char(','));

    // With "0.00", -0.001 scaled by 100 is below 0.5, so it becomes +0 and prints "0.00".
    if (std::abs(number) * std::pow(10.0, maxDecimals) < 0.5) number = 0;  // no "-0.00"
    QLocale locale = QLocale::c();
    locale.setNumberOptions(grouping ? QLocale::NumberOptions() : QLocale::OmitGroupSeparator);
    QString text = locale.toString(number, 'f', maxDecimals);
    // Trailing zeros are cut only from the optional '#' places: "0.0#" with 2.5 gives "2.50", then
    // "2.5"; "0.##" with 3 gives "3.00", then "3.", and the lone point is removed to give "3".
    if (maxDecimals > minDecimals) {
        qsizetype keep = text.size() - (maxDecimals - minDecimals);
        qsizetype cut = text.size();
        while (cut > keep && text.at(cut - 1) == QLatin1Char('0')) --cut;
        text.truncate(cut);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    return text + suffix;
}

// The unit check ignores case, so "+kg" leaves "5KG" as it is; an empty value or an empty unit
// prints the plain text.
QString ValueFormatter::unit(const QVariant& value, const QString& unit) {
    const QString text = plain(value).trimmed();
    if (text.isEmpty() || unit.isEmpty() || text.endsWith(unit, Qt::CaseInsensitive)) return text;
    return text + unit;
}

// The format uses Qt's date-time letters; text that is not a recognised date prints plainly rather
// than empty.
QString ValueFormatter::dateTime(const QVariant& value, const QString& format) {
    bool dateOnly = false;
    const QDateTime moment = toDateTime(value, &dateOnly);
    if (!moment.isValid()) return plain(value);
    return moment.toString(format);
}

}  // namespace report
