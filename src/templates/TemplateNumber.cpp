/*
 * Builds template numbers from save times and settles clashes between them. `of` strips a
 * formatted time down to its digits. `firstFree` reads, in one query, every stored number at or
 * after a time's number, then steps forward a second at a time past those taken. `lostTo` is
 * called once a save's rows are written and decides from the row keys whether another template
 * under the same number was written first.
 */
#include "templates/TemplateNumber.h"

#include <QSet>
#include <algorithm>

#include "db/DataSet.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "db/Values.h"

namespace templates {

QString TemplateNumber::of(const QDateTime& time) {
    QString digits = time.toString(db::values::kDateTimeFormat);
    digits.remove(u'-').remove(u':').remove(u' ');
    return digits;
}

QDateTime TemplateNumber::firstFree(const QDateTime& time) {
    // Numbers compare as text in time order: one read finds every number in the way.
    const auto taken =
        db::openQuery(QStringLiteral("SELECT DISTINCT MBBH FROM MZ_CFMB WHERE MBBH>=") + db::quote(of(time)));
    QSet<QString> numbers;
    for (taken->first(); !taken->eof(); taken->next())
        numbers.insert(taken->fieldByName(QStringLiteral("MBBH")).asString());
    QDateTime candidate = time;
    while (numbers.contains(of(candidate))) candidate = candidate.addSecs(1);
    return candidate;
}

bool TemplateNumber::lostTo(const QString& number, const QList<qlonglong>& ownKeys) {
    // With no own rows there is nothing to compare against, so the save never counts as lost.
    if (ownKeys.isEmpty()) return false;
    const auto rows =
        db::openQuery(QStringLiteral("SELECT MBXH FROM MZ_CFMB WHERE MBBH=") + db::quote(number));
    // The lowest own key marks where this save's rows begin; a foreign row with a smaller key was
    // written before it.
    const qlonglong firstOwn = *std::min_element(ownKeys.begin(), ownKeys.end());
    for (rows->first(); !rows->eof(); rows->next()) {
        const qlonglong key = rows->fieldByName(QStringLiteral("MBXH")).value().toLongLong();
        if (!ownKeys.contains(key) && key < firstOwn) return true;
    }
    return false;
}

}  // namespace templates
