/*
 * Picks a prescription line's bracket piece: nothing for a lone line or a non-infusion route,
 * otherwise the top, middle or bottom piece by the line's position in its group.
 */
#include "report/GroupBracket.h"

namespace report {

bool GroupBracket::isInfusion(const QString& route) {
    return route.contains(u'注') && (route.contains(u'输') || route.contains(u'滴'));
}

QString GroupBracket::mark(int position, int count, const QString& route) {
    if (count < 2 || !isInfusion(route)) return {};
    if (position == 0) return QStringLiteral("┏");
    if (position == count - 1) return QStringLiteral("┗");
    return QStringLiteral("┃");
}

}  // namespace report
