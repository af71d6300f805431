/*
 * Builds SQL and filter literals with apostrophes doubled, and ODBC connection-string values
 * wrapped in braces when needed.
 */
#include "db/Quote.h"

namespace db {

QString quote(const QString& text) {
    return QLatin1Char('\'') + quoteFilter(text) + QLatin1Char('\'');
}

QString quoteFilter(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return doubled;
}

QString odbcValue(const QString& value) {
    // A value without ';', '{' or '}' and without leading or trailing blanks goes through
    // unchanged.
    if (!value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') && value.trimmed() == value)
        return value;
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

}  // namespace db
