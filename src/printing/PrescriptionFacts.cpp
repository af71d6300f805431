/*
 * Reads a prescription's stored lines once, in group order, and condenses them into what the forms
 * print. Department, doctor and age come from the first line where each is not blank, and the
 * herbal dose counts are put to a vote in mostCommon. kindOf then classifies the prescription from
 * the department and that age.
 */
#include "printing/PrescriptionFacts.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "db/DataSet.h"
#include "db/Query.h"
#include "db/Quote.h"

namespace printing {

namespace {

// The value that occurs most often; of equally frequent values, the first seen.
QString mostCommon(const QStringList& values) {
    QList<std::pair<QString, int>> counts;  // in order of first appearance
    for (const QString& value : values) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == value; });
        if (it == counts.end())
            counts.append({value, 1});
        else
            ++it->second;
    }
    QString best;
    int bestCount = 0;
    for (const auto& [value, count] : counts) {
        // Only a strictly greater count replaces the best, so for 7,5,5,7 both values reach 2 and
        // 7 is kept; an empty list gives an empty string.
        if (count > bestCount) {
            best = value;
            bestCount = count;
        }
    }
    return best;
}

}  // namespace

PrescriptionFacts PrescriptionFacts::read(const QString& number, db::Connection& connection) {
    const auto lines = db::openQuery(u"SELECT ZYFS,YPFL,MZOffice,MainDoctor,MZAGEONE FROM MZ_CFXX where MZCFH="_qs +
                                         db::quote(number) + u" order by MAINFZH,SUBFZH"_qs,
                                     connection);
    PrescriptionFacts facts;
    QStringList doses;
    QString years;
    for (lines->first(); !lines->eof(); lines->next()) {
        if (facts.office.isEmpty()) facts.office = lines->fieldByName(u"MZOffice"_qs).asString().trimmed();
        if (facts.doctor.isEmpty()) facts.doctor = lines->fieldByName(u"MainDoctor"_qs).asString().trimmed();
        if (years.isEmpty()) years = lines->fieldByName(u"MZAGEONE"_qs).asString().trimmed();
        const QString count = lines->fieldByName(u"ZYFS"_qs).asString();
        // A line counts only when its trimmed category is exactly 中草药 and its dose text is not
        // empty; the dose is not trimmed, so "7" and "7 " count apart.
        if (lines->fieldByName(u"YPFL"_qs).asString().trimmed() == u"中草药"_qs && !count.isEmpty())
            doses.append(count);
    }
    facts.doses = mostCommon(doses);
    // With no lines the kind stays empty instead of being worked out from the blank office and
    // age.
    if (!lines->isEmpty()) facts.kind = kindOf(facts.office, years);
    return facts;
}

QString PrescriptionFacts::kindOf(const QString& office, const QString& years) {
    // Emergency is checked before pediatrics, so an emergency department with a 5-year-old still
    // gives 急诊.
    if (office.contains(u"急诊"_qs)) return u"急诊"_qs;
    bool ok = false;
    // A non-numeric age leaves ok false, so then only the department can give 儿科; "13.5" gives 儿科,
    // "14" does not.
    const double age = years.trimmed().toDouble(&ok);
    if (office.contains(u'儿') || (ok && age < 14)) return u"儿科"_qs;
    return {};
}

}  // namespace printing
