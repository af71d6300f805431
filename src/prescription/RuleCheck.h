#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}

namespace prescription {

// The prescription-writing rules a save looks at before it writes: what a pharmacist would
// send back (too many drugs on one form, herbs mixed with western drugs, a drug twice,
// herbs with different dose counts, a missing diagnosis or age, an infant without months or
// weight). The doctor is told and decides; nothing here refuses a save.
class RuleCheck {
public:
    // The seeded limit of western and patent drugs on one prescription, used when the
    // clinic's parameter is missing or not a positive whole number.
    static constexpr int kDefaultDrugLimit = 5;

    struct Line {
        QString drug;      // CFLR
        QString category;  // YPFL
        QString doses;     // ZYFS
    };

    struct Prescription {
        QString diagnosis;  // MZDIAGNOSIS
        QString years;      // MZAGEONE
        QString months;     // MZAGETWO
        QString weight;     // MZWEIGHT
        QList<Line> lines;  // lines without a drug count for nothing
    };

    explicit RuleCheck(int drugLimit = kDefaultDrugLimit);

    // The clinic's check, from its system parameters; nothing when "处方规则提示" is not "是".
    static std::optional<RuleCheck> fromParameters(db::Connection& connection);

    // Every finding, one sentence each, in a fixed order; empty when the prescription
    // keeps every rule.
    QStringList findings(const Prescription& prescription) const;

    // The question asked before a save that has findings: "处方提示：", the numbered
    // findings, "仍要保存吗？".
    static QString question(const QStringList& findings);

private:
    void checkDrugCount(const QList<Line>& lines, QStringList* out) const;
    static void checkMixedCategories(const QList<Line>& lines, QStringList* out);
    static void checkRepeatedDrugs(const QList<Line>& lines, QStringList* out);
    static void checkHerbalDoses(const QList<Line>& lines, QStringList* out);
    static void checkPatient(const Prescription& prescription, QStringList* out);

    int m_drugLimit;
};

}  // namespace prescription
