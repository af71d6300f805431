/*
 * Formats a double by trying integer text, then trimmed ten-decimal text, then 15 significant
 * digits.
 */
#include "platform/NumberText.h"

#include <cmath>

namespace platform {

QString NumberText::of(double value) {
    if (!std::isfinite(value)) return QString::number(value);
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    QString text = QString::number(value, 'f', 10);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    // Preferred when it has no exponent and is no longer than the trimmed fixed text; ties go to
    // it.
    const QString shortest = QString::number(value, 'g', 15);
    if (!shortest.contains(u'e') && shortest.size() <= text.size()) return shortest;
    return text;
}

}  // namespace platform
