/*
 * Checks a prescription against writing rules and turns every breach into one Chinese sentence.
 * findings first keeps only lines that name a drug, then runs five checks in a fixed order, each
 * appending zero or more sentences to one shared list. question numbers that list into a prompt.
 * fromParameters reads two system parameters: whether the check runs at all, and the drug limit.
 */
#include "prescription/RuleCheck.h"

#include <QSet>
#include <algorithm>

#include "app/SystemParameter.h"

namespace prescription {

namespace {

// A line's category is trimmed before it is compared with these texts.
const QString kWestern = QStringLiteral("西药");
const QString kPatent = QStringLiteral("中成药");
const QString kHerbal = QStringLiteral("中草药");

// The lines that carry a drug, as the save keeps them.
QList<RuleCheck::Line> drugLines(const QList<RuleCheck::Line>& lines) {
    // Drug text made only of spaces counts as empty, so such lines drop out of every check.
    QList<RuleCheck::Line> kept;
    for (const RuleCheck::Line& line : lines)
        if (!line.drug.trimmed().isEmpty()) kept.append(line);
    return kept;
}

bool isWesternOrPatent(const RuleCheck::Line& line) {
    const QString category = line.category.trimmed();
    return category == kWestern || category == kPatent;
}

bool isHerbal(const RuleCheck::Line& line) { return line.category.trimmed() == kHerbal; }

// A number as the screen would show it ("7.0" and "7" are one dose count); other text as typed.
QString normalNumber(const QString& text) {
    // For example, " 7.0 " gives "7", the same as "7"; "abc" stays "abc", and blank text stays
    // empty.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? QString::number(value) : text.trimmed();
}

}  // namespace

RuleCheck::RuleCheck(int drugLimit) : m_drugLimit(drugLimit) {}

std::optional<RuleCheck> RuleCheck::fromParameters(db::Connection& connection) {
    // Any other value, a missing parameter included, turns the check off.
    if (app::SystemParameter::value(QStringLiteral("处方规则提示"), connection) != u"是") return std::nullopt;
    const std::optional<QString> limit = app::SystemParameter::value(QStringLiteral("处方药品种数上限"), connection);
    bool ok = false;
    // A missing parameter, text such as "abc", zero or a negative number falls back to
    // kDefaultDrugLimit; "8" gives a limit of 8.
    const int value = limit ? limit->toInt(&ok) : 0;
    return RuleCheck(ok && value > 0 ? value : kDefaultDrugLimit);
}

QStringList RuleCheck::findings(const Prescription& prescription) const {
    const QList<Line> lines = drugLines(prescription.lines);
    QStringList out;
    checkDrugCount(lines, &out);
    checkMixedCategories(lines, &out);
    checkRepeatedDrugs(lines, &out);
    checkHerbalDoses(lines, &out);
    checkPatient(prescription, &out);
    return out;
}

QString RuleCheck::question(const QStringList& findings) {
    QString text = QStringLiteral("处方提示：");
    // Findings are separated by \r and numbered from 1, so two findings give
    // "处方提示：\r1、…\r2、…\r仍要保存吗？".
    for (int i = 0; i < findings.size(); ++i) text += QStringLiteral("\r%1、%2").arg(i + 1).arg(findings.at(i));
    return text + QStringLiteral("\r仍要保存吗？");
}

// Kinds of drug, not lines: a drug written twice is its own finding.
void RuleCheck::checkDrugCount(const QList<Line>& lines, QStringList* out) const {
    // With a limit of 5, six different western or patent drugs raise the finding, but five drugs
    // spread over seven lines do not.
    QSet<QString> drugs;
    for (const Line& line : lines)
        if (isWesternOrPatent(line)) drugs.insert(line.drug.trimmed());
    if (drugs.size() > m_drugLimit)
        out->append(QStringLiteral("西药、中成药共 %1 种，超过每张处方 %2 种的上限").arg(drugs.size()).arg(m_drugLimit));
}

void RuleCheck::checkMixedCategories(const QList<Line>& lines, QStringList* out) {
    // Only both kinds together raise it; lines of any other category count toward neither.
    const bool herbal = std::any_of(lines.begin(), lines.end(), isHerbal);
    const bool western = std::any_of(lines.begin(), lines.end(), isWesternOrPatent);
    if (herbal && western) out->append(QStringLiteral("中草药与西药、中成药开在同一张处方上"));
}

void RuleCheck::checkRepeatedDrugs(const QList<Line>& lines, QStringList* out) {
    // Lists keep the findings in the order in which drugs first repeat. The count covers every
    // line of any category, so a drug on three lines gives one finding that says 3 行.
    QStringList seen;
    QStringList repeated;
    for (const Line& line : lines) {
        const QString drug = line.drug.trimmed();
        if (seen.contains(drug) && !repeated.contains(drug)) repeated.append(drug);
        seen.append(drug);
    }
    for (const QString& drug : repeated)
        out->append(QStringLiteral("“%1”开了 %2 行").arg(drug).arg(seen.count(drug)));
}

void RuleCheck::checkHerbalDoses(const QList<Line>& lines, QStringList* out) {
    QStringList doses;
    for (const Line& line : lines) {
        const QString count = normalNumber(line.doses);
        // A herb line with a blank dose count is skipped. Counts "7", "7.0" and "10" give two
        // distinct values and one finding listing both.
        if (isHerbal(line) && !count.isEmpty() && !doses.contains(count)) doses.append(count);
    }
    if (doses.size() > 1)
        out->append(QStringLiteral("中草药的中药副数不一致（%1 副）").arg(doses.join(QStringLiteral("、"))));
}

void RuleCheck::checkPatient(const Prescription& prescription, QStringList* out) {
    if (prescription.diagnosis.trimmed().isEmpty()) out->append(QStringLiteral("未填写诊断"));
    const QString years = prescription.years.trimmed();
    // A blank age ends the patient check, so the infant rule is only reached when an age was
    // given.
    if (years.isEmpty()) {
        out->append(QStringLiteral("未填写年龄"));
        return;
    }
    bool ok = false;
    const double age = years.toDouble(&ok);
    // An age that is not a number, or is 1 or more, needs no months or weight; "0.5" goes on to
    // the infant rule.
    if (!ok || age >= 1) return;
    QStringList missing;
    if (prescription.months.trimmed().isEmpty()) missing << QStringLiteral("月龄");
    if (prescription.weight.trimmed().isEmpty()) missing << QStringLiteral("体重");
    // When both are missing, they are joined with 和 into one sentence.
    if (!missing.isEmpty())
        out->append(QStringLiteral("患者不满 1 岁，未填写%1").arg(missing.join(QStringLiteral("和"))));
}

}  // namespace prescription
