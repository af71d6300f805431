#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace templates {

// Template numbers: the 14 digits of the moment a template is saved (year, month, day,
// hour, minute, second). Two templates never share one: a save finds the number of its
// moment taken and moves on to the next second that is free.
class TemplateNumber {
public:
    TemplateNumber() = delete;

    // "2024-03-05 14:07:09" -> "20240305140709".
    static QString of(const QDateTime& time);

    // The first moment from `time` on, second by second, whose number no stored template has.
    static QDateTime firstFree(const QDateTime& time);

    // After a template's rows were written under `number`: whether another template holds
    // the number too and was written first (its rows have lower keys). The later one gives
    // way and takes another number, so two saves racing for one second both end unique.
    static bool lostTo(const QString& number, const QList<qlonglong>& ownKeys);
};

}  // namespace templates
