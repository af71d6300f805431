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

}  // namespace db
