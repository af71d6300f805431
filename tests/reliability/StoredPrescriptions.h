#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace reliability {

// Every prescription stored, read through another connection, and what is wrong with
// each as the saving workstation writes them: one patient row, lines 1..k of that
// patient where k is the patient's telephone, the total the sum of the lines.
class StoredPrescriptions {
public:
    explicit StoredPrescriptions(db::Connection& connection);

    int count() const { return int(m_prescriptions.size()); }
    bool contains(const QString& number) const { return m_prescriptions.contains(number); }
    QStringList patientNames() const;  // sorted, one per patient row
    int lineCount() const { return m_lineCount; }

    // One text per fault, naming the number; empty when every prescription is whole.
    QStringList faults() const;

private:
    struct Patient {
        QString name;
        QString telephone;
        double total = 0;
    };
    struct Line {
        QString name;
        QString drug;
        double amount = 0;
    };
    struct Prescription {
        QList<Patient> patients;
        QList<Line> lines;
    };

    static QStringList faultsOf(const QString& number, const Prescription& prescription);

    QMap<QString, Prescription> m_prescriptions;
    int m_lineCount = 0;
};

}  // namespace reliability
