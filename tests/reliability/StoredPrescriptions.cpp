/*
 * Reads every stored prescription back from the patient table MZ_PatBasInf and the line table
 * MZ_CFXX, and checks each one against what the saving workstation writes. The constructor files
 * both kinds of row under their trimmed prescription number in one map, so a number with lines but
 * no patient row still gets an entry. faults walks that map in number order and hands each entry
 * to faultsOf. All results reflect the database as it stood when the object was built.
 */
#include "StoredPrescriptions.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>

#include "db/Connection.h"
#include "db/DataSet.h"

namespace reliability {

StoredPrescriptions::StoredPrescriptions(db::Connection& connection) {
    db::DataSet set(connection);
    set.setSql(QStringLiteral("SELECT MZCFH, MZNAME, MZTEL, SUMJE FROM MZ_PatBasInf"));
    set.open();
    for (int row = 0; row < set.recordCount(); ++row) {
        // Trimming the key lets a number stored with surrounding spaces in one table meet the same
        // number from the other table.
        m_prescriptions[set.textAt(row, 0).trimmed()].patients.append(
            {set.textAt(row, 1), set.textAt(row, 2), set.valueAt(row, 3).toDouble()});
    }
    set.close();
    set.setSql(QStringLiteral("SELECT MZCFH, MZNAME, CFLR, JE FROM MZ_CFXX"));
    set.open();
    // Counts every line row read, including rows whose number has no patient row.
    m_lineCount = set.recordCount();
    for (int row = 0; row < set.recordCount(); ++row) {
        m_prescriptions[set.textAt(row, 0).trimmed()].lines.append(
            {set.textAt(row, 1), set.textAt(row, 2), set.valueAt(row, 3).toDouble()});
    }
    set.close();
}

QStringList StoredPrescriptions::patientNames() const {
    QStringList names;
    for (const Prescription& prescription : m_prescriptions)
        for (const Patient& patient : prescription.patients) names << patient.name;
    names.sort();
    return names;
}

QStringList StoredPrescriptions::faults() const {
    QStringList faults;
    for (auto it = m_prescriptions.constBegin(); it != m_prescriptions.constEnd(); ++it)
        faults += faultsOf(it.key(), it.value());
    return faults;
}

QStringList StoredPrescriptions::faultsOf(const QString& number, const Prescription& prescription) {
    QStringList faults;
    auto fault = [&](const QString& text) { faults << number + QStringLiteral(": ") + text; };
    if (prescription.patients.size() != 1) {
        fault(QStringLiteral("%1 patient rows for %2 lines")
                  .arg(prescription.patients.size())
                  .arg(prescription.lines.size()));
        // With no single patient row there is nothing to check the lines against, so this is the
        // only fault reported for the number.
        return faults;
    }
    const Patient& patient = prescription.patients.first();
    // The telephone holds the line count k. Text that is not a number gives 0, and 0 is always
    // reported, even when there are no lines.
    const int expected = patient.telephone.toInt();
    if (prescription.lines.size() != expected || expected == 0)
        fault(QStringLiteral("%1 lines stored, %2 written")
                  .arg(prescription.lines.size())
                  .arg(patient.telephone));

    // Captures patient, line j and total k; "甲0003-药2/4" gives 甲0003, 2 and 4.
    static const QRegularExpression drugPattern(QStringLiteral("^(.+)-药(\\d+)/(\\d+)$"));
    QSet<int> numbers;
    double sum = 0;
    for (const Line& line : prescription.lines) {
        const QRegularExpressionMatch match = drugPattern.match(line.drug);
        // A line failing any check is not counted, so its number also shows up missing below and
        // its amount is left out of the sum.
        if (line.name != patient.name || !match.hasMatch() || match.captured(1) != patient.name ||
            match.captured(3).toInt() != expected) {
            fault(QStringLiteral("line %1 of %2 is in the prescription of %3 with %4 lines")
                      .arg(line.drug, line.name, patient.name, patient.telephone));
            continue;
        }
        numbers.insert(match.captured(2).toInt());
        sum += line.amount;
    }
    for (int j = 1; j <= expected; ++j)
        if (!numbers.contains(j)) fault(QStringLiteral("line %1 of %2 is missing").arg(j).arg(expected));
    // Line j is quantity j at 2.5, so the lines should sum to 2.5·k(k+1)/2; for k = 4 that is
    // 2.5·10 = 25.
    const double written = 2.5 * expected * (expected + 1) / 2;
    // The 1e-6 tolerance absorbs floating-point rounding. Both the lines' sum and the patient's
    // total must match.
    if (std::abs(sum - written) > 1e-6 || std::abs(patient.total - sum) > 1e-6)
        fault(
            QStringLiteral("total %1, lines sum to %2, written %3").arg(patient.total).arg(sum).arg(written));
    return faults;
}

}  // namespace reliability
