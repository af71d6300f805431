// Saving the prescription ("保存"), deleting a line ("删除") and discarding the held line
// changes ("取消").
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <algorithm>

#include "app/LoggedInUser.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Error.h"
#include "db/Quote.h"
#include "db/Values.h"
#include "prescription/PrescriptionStore.h"
#include "prescription/RuleCheck.h"
#include "prescription/TForm_CFLR.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"

namespace {

const QString kIncomplete = QStringLiteral("信息不完整:\r1、请检查是否录入患者姓名！\r2、是否录入了处方药品");

// Every column of a data set's row by lower-case name.
prescription::PrescriptionStore::Values rowValues(const db::DataSet* set, int row) {
    prescription::PrescriptionStore::Values values;
    for (int column = 0; column < set->fieldCount(); ++column)
        values.insert(set->column(column).name.toLower(), set->valueAt(row, column));
    return values;
}

// Visits every line once: a line whose "处方内容" is blank is dropped. A dropped line does
// not make the visit skip the one after it.
void dropBlankLines(db::DataSet* lines) {
    int row = 0;
    while (row < lines->recordCount()) {
        lines->setRecNo(row + 1);
        if (lines->fieldByName(QStringLiteral("CFLR")).asString().trimmed().isEmpty()) {
            lines->remove();
            continue;
        }
        ++row;
    }
}

}  // namespace

// 保存: the lines without a drug are dropped, the others and the patient row take the
// header, the login and this moment, and both are written in one transaction. The first
// save gives the prescription a number no other prescription has. On any failure nothing
// is stored and every change stays held in the window, so 保存 can be pressed again.
void TForm_CFLR::ADVTB3Click() {
    const QString stamp = QDateTime::currentDateTime().toString(db::values::kDateTimeFormat);
    commitCellEditor();
    if (Edit1->text().trimmed().isEmpty() || !ADO_CFLR->isActive() || ADO_CFLR->isEmpty()) {
        ui::showInfo(kIncomplete);
        return;
    }
    dropBlankLines(ADO_CFLR);
    if (!rulesAllowSave()) return;
    stampLines(stamp);
    ADO_PatInf->edit();
    stampHeader(ADO_PatInf, stamp);
    ADO_PatInf->post();

    prescription::PrescriptionStore::Input held;
    held.number = Edit14->text();
    held.firstSave = ADO_PatInf->fieldByName(QStringLiteral("RID")).isNull();
    held.storedLineKeys = m_savedLineKeys;
    for (int row = 0; row < ADO_CFLR->recordCount(); ++row) held.lines << rowValues(ADO_CFLR, row);
    held.patient = rowValues(ADO_PatInf, ADO_PatInf->recNo() - 1);

    const auto saved = prescription::PrescriptionStore(db::Connection::shared()).save(held);
    Edit14->setText(saved.number);
    PrintCFH = saved.number;
    try {
        readBackSaved(saved.number);
    } catch (const db::Error& error) {
        throw db::Error(QStringLiteral("处方已保存（处方号 %1），但重新读出时出错：\n%2")
                            .arg(saved.number, error.message()));
    }
    ui::showInfo(QStringLiteral("保存成功!"));
    DBGridEh1->setFocus();  // the doctor goes on with the lines (or prints) from the keyboard
}

// The clinic's prescription rules, when switched on: every finding in one question, before
// anything is stamped or written. "否" leaves the lines unstamped and the database untouched.
bool TForm_CFLR::rulesAllowSave() {
    const std::optional<prescription::RuleCheck> check =
        prescription::RuleCheck::fromParameters(db::Connection::shared());
    if (!check) return true;
    prescription::RuleCheck::Prescription held{Edit7->text(), Edit2->text(), Edit13->text(), Edit10->text(), {}};
    const int drug = ADO_CFLR->fieldByName(QStringLiteral("CFLR")).index();
    const int category = ADO_CFLR->fieldByName(QStringLiteral("YPFL")).index();
    const int doses = ADO_CFLR->fieldByName(QStringLiteral("ZYFS")).index();
    for (int row = 0; row < ADO_CFLR->recordCount(); ++row)
        held.lines.append({ADO_CFLR->textAt(row, drug), ADO_CFLR->textAt(row, category),
                           ADO_CFLR->textAt(row, doses)});
    const QStringList findings = check->findings(held);
    return findings.isEmpty() ||
           ui::ask(prescription::RuleCheck::question(findings)) == QMessageBox::Yes;
}

// Every line takes the header.
void TForm_CFLR::stampLines(const QString& stamp) {
    for (int row = 1; row <= ADO_CFLR->recordCount(); ++row) {
        ADO_CFLR->setRecNo(row);
        ADO_CFLR->edit();
        stampHeader(ADO_CFLR, stamp);
        ADO_CFLR->post();
    }
}

// The header as typed (the months cleared when blank), the login and the save's moment.
void TForm_CFLR::stampHeader(db::DataSet* set, const QString& stamp) {
    auto put = [set](const char* column, const QString& text) {
        set->fieldByName(QString::fromLatin1(column)).setAsString(text);
    };
    put("MZCFH", Edit14->text());
    put("MZNAME", Edit1->text());
    put("MZSEX", ComboBox1->currentText());
    put("MZAGEONE", Edit2->text());
    if (Edit13->text().trimmed().isEmpty())
        set->fieldByName(QStringLiteral("MZAGETWO")).clear();
    else
        put("MZAGETWO", Edit13->text());
    put("MZWEIGHT", Edit10->text());
    put("MZADDRESS", Edit11->text());
    put("MZTEL", Edit12->text());
    put("MZDIAGNOSIS", Edit7->text());
    put("MZOffice", app::loggedInDepartment());
    put("MainDoctor", app::loggedInUserName());
    put("Operator", app::loggedInUserName());
    put("CreateDate", stamp);
}

// After the commit the window holds exactly what was stored: the lines (in the order they
// were written) and the patient row, with the keys the database gave them.
void TForm_CFLR::readBackSaved(const QString& number) {
    const int recNo = ADO_CFLR->recNo();
    ADO_CFLR->close();
    ADO_CFLR->setSql(QStringLiteral("SELECT * FROM MZ_CFXX WHERE MZCFH=") + db::quote(number) +
                     QStringLiteral(" ORDER BY XH"));
    ADO_CFLR->open();
    if (!ADO_CFLR->isEmpty()) ADO_CFLR->setRecNo(std::clamp(recNo, 1, ADO_CFLR->recordCount()));
    m_savedLineKeys.clear();
    const int key = ADO_CFLR->fieldByName(QStringLiteral("XH")).index();
    for (int row = 0; row < ADO_CFLR->recordCount(); ++row)
        m_savedLineKeys.insert(ADO_CFLR->valueAt(row, key).toLongLong());

    ADO_PatInf->close();
    ADO_PatInf->setSql(QStringLiteral("SELECT * FROM MZ_PatBasInf WHERE MZCFH=") + db::quote(number) +
                       QStringLiteral(" "));
    ADO_PatInf->open();
}

// 删除: the current line goes at once, held until the next save; the counters and the
// numbers of the other lines stay.
void TForm_CFLR::ADVTB9Click() {
    if (!ADO_CFLR->isActive() || ADO_CFLR->isEmpty()) {
        ui::showInfo(QStringLiteral("无记录可删除！"));
        return;
    }
    DBGridEh1->cancelEditor();
    ADO_CFLR->remove();
}

// 取消: the line being edited and every held line change since the last save are
// dropped; deleted lines come back. The header, the patient row and the counters stay.
void TForm_CFLR::ADVTB4Click() {
    if (!ADO_CFLR->isActive()) return;
    DBGridEh1->cancelEditor();
    ADO_CFLR->cancel();
    ADO_CFLR->cancelBatch();
}
