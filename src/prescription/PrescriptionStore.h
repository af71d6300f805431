#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
}

namespace prescription {

// Writes one prescription, its lines in MZ_CFXX and its patient row in MZ_PatBasInf, in
// one transaction: both are stored, or nothing is and the database stays as it was.
//
// The first save of a prescription claims its number: when the number is already stored
// under another prescription (two workstations, or 新建 twice in one second) it takes the
// next free one instead, so that two prescriptions are never merged. Claiming is
// serialised between workstations for the length of the transaction.
class PrescriptionStore {
public:
    // Column values of one row by column name, lower case; the key column (XH, RID) is
    // null for a row that was never stored.
    using Values = QHash<QString, QVariant>;

    struct Input {
        QString number;         // the number the window holds
        bool firstSave = true;  // false: the prescription is stored under `number` already
        QList<Values> lines;    // the lines in the window's order
        // Keys of the lines stored under `number` as the window last read them. Only these
        // may be deleted when the window no longer holds them.
        QSet<qlonglong> storedLineKeys;
        Values patient;
    };

    struct Result {
        QString number;    // the number the prescription is stored under
        double total = 0;  // SUMJE: the sum of JE over its stored lines
    };

    explicit PrescriptionStore(db::Connection& connection);

    // Throws db::Error; on any failure the transaction is rolled back.
    Result save(const Input& input);

    // The first number from `wanted` on (counting up) that neither table holds. Call only
    // inside a transaction that took the numbering lock.
    QString freeNumber(const QString& wanted);

private:
    void lockNumbering();
    QSet<QString> takenNumbers(const QString& from, const QString& to);
    // The lines a save removed or changed, before and after (and the lines it added), as text.
    struct LineChanges {
        QStringList before;
        QStringList after;
    };
    LineChanges writeLines(const Input& input, const QString& number);
    double totalOf(const QString& number);
    void writePatient(const Values& patient, const QString& number, double total);

    db::Connection& m_connection;
};

}  // namespace prescription
