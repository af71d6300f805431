/*
 * Builds a complete test clinic for the fault tests and tears it down again. It creates a fresh
 * database of the chosen backend and seeds it with reference rows, fills a login window for one
 * department and doctor, and points the shared connection at that database. Windows are opened
 * through it so that both the owning pointer and the program's global form pointer refer to the
 * same object, and the destructor clears those globals before the windows go. rows and snapshot
 * read tables through the test database's own connection and sort what they read, so tests can
 * check that a failed save left storage exactly as it was.
 */
#include "faults/FaultWorld.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "platform/ScratchEnvironment.h"
#include "ui/Application.h"
#include "ui/Guard.h"

namespace faults_test {

const QStringList& writtenTables() {
    // Built once on first call and kept to program end; snapshot walks this list in this order, so
    // adding a table here widens every snapshot comparison.
    static const QStringList tables = {u"MZ_CFXX"_qs,   u"MZ_PatBasInf"_qs, u"MZ_CFMB"_qs,
                                       u"MZ_MZYF"_qs,   u"MZ_YYFS"_qs,      u"MZ_ZXPL"_qs,
                                       u"MZ_MZCYZD"_qs, u"MZ_DZDM"_qs,      u"MZ_User"_qs};
    return tables;
}

FaultWorld::FaultWorld(test::Backend backend) {
    ui::setUpApplication(*qApp);
    // The database comes first because the shared connection string below is taken from it.
    m_database = std::make_unique<test::TestDatabase>(backend);
    {
        // The login window writes the program's data source and configuration while it is
        // made: in a private folder, put back before the test's database is reached.
        platform_test::ScratchEnvironment scratch;
        m_login = std::make_unique<TForm_LongIn>();
    }
    m_login->ComboBox1->addItem(u"内科"_qs);
    // Selecting by count() - 1 picks the entry just appended whatever the box already held; with
    // two existing entries it selects index 2.
    m_login->ComboBox1->setCurrentIndex(m_login->ComboBox1->count() - 1);
    m_login->ComboBox2->setEditText(u"张伟"_qs);
    // Set only after the login window exists and the scratch environment is put back, so windows
    // opened later use this test database.
    db::Connection::shared().setConnectionString(m_database->connectionString());
    addClinic();
}

FaultWorld::~FaultWorld() {
    // Runs before any window is destroyed, so a failure setting made by a test does not carry into
    // teardown on the shared connection.
    db::Connection::shared().failStatementForTesting(0);
    // Each global form pointer is cleared before its window is destroyed, so the global never
    // points at a destroyed window.
    Form_NewXtwh = nullptr;
    m_maintenance.reset();
    Form_CFLR = nullptr;
    m_prescription.reset();
    m_login.reset();
    // The shared connection outlives every window, then is closed and its string emptied, so a
    // later FaultWorld has to set its own.
    db::Connection::shared().close();
    db::Connection::shared().setConnectionString(QString());
}

void FaultWorld::addClinic() {
    test::TestDatabase& d = *m_database;
    d.exec(u"INSERT INTO MZ_MedOffice (DM, PYM, MedOffice, UseFlag) VALUES ('01', 'NK', '内科', '启用')"_qs);
    // Doubled single quotes are SQL's escape for a quote, so names and reference texts here carry
    // apostrophes into the windows.
    d.exec(
        u"INSERT INTO MZ_User (UserId, UserName, Headship, Distinction, MedOffice, MaxNumber, DocNurseType, "
        "UseFlag, PassWord) VALUES ('001', '张伟', '主治医师', '3', '内科', 25, '医生', '启用', 'zw123'), "
        "('002', '李娜', '医师', '2', '内科', 25, '医生', '启用', 'ln456'), "
        "('003', 'O''Brien', '医师', '2', '内科', 25, '医生', '启用', 'o''b'' OR ''1''=''1')"_qs);
    d.exec(
        u"INSERT INTO MZ_MZYF (DM, PYM, ZDYM, YPMC, YPBM, GG, JLDW, LSDW, GRDJ, LSDJ, YPFL) VALUES "
        "('X01', 'AMXLJN', '', '阿莫西林胶囊', '', '0.25g*24粒', 'g', '盒', 7, 8.9, '西药'), "
        "('X04', 'YGY', '', '鱼肝油(D''A)', '', '100粒', '粒', '瓶', 12, 15, '西药'), "
        "('C01', 'DG', '', '当归', '', '饮片', '克', '克', 0.04, 0.05, '中草药')"_qs);
    d.exec(u"INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('01', 'KF', '口服'), ('02', 'WY', '外用')"_qs);
    d.exec(u"INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('01', 'QD', 'qd'), ('02', 'BID', 'bid')"_qs);
    d.exec(
        u"INSERT INTO MZ_MZCYZD (DM, PYM, MZZD) VALUES ('001', 'SHXDGR', '上呼吸道感染'), "
        "('002', 'KLEB', 'Crohn''s 克罗恩病')"_qs);
    d.exec(
        u"INSERT INTO MZ_DZDM (DM, PYM, DZ) VALUES ('001', 'CGZ', '城关镇'), ('002', 'ON', 'O''Neil Street')"_qs);
    // The one template has quantity SL 1; a test later changes it and checks the stored value.
    d.exec(
        u"INSERT INTO MZ_CFMB (MBBH, MBMC, PYM, ZDYM, HoldOperator, Operator, SELFLAG, CFLR, GG, YYFS, ZXPL, "
        "JLDW, SLDW, SL, LSDJ, JE) VALUES ('240101080000', '感冒方', 'GMF', '01', '张伟', '张伟', FALSE, "
        "'阿莫西林胶囊', '0.25g*24粒', '口服', 'qd', 'g', '盒', 1, 8.9, 8.9)"_qs);
    // The stored prescription and its patient row share the number in MZCFH, which lets a history
    // search by the patient's name find it.
    d.exec(
        u"INSERT INTO MZ_CFXX (MZCFH, MZNAME, MZSEX, MZAGEONE, MAINFZH, SUBFZH, CFLR, SL, LSDJ, JE, YPFL, "
        "MZOffice, MainDoctor, Operator, CreateDate) VALUES ('240101090000', '王五', '男', '40', 1, 1, "
        "'阿莫西林胶囊', 1, 8.9, 8.9, '西药', '内科', '张伟', '张伟', '2024-01-01 09:00:00')"_qs);
    d.exec(
        u"INSERT INTO MZ_PatBasInf (MZCFH, MZNAME, MZSEX, MZAGEONE, MZOffice, MainDoctor, Operator, "
        "CreateDate, SUMJE) VALUES ('240101090000', '王五', '男', '40', '内科', '张伟', '张伟', "
        "'2024-01-01 09:00:00', 8.9)"_qs);
}

TForm_CFLR& FaultWorld::openPrescription() {
    m_prescription = std::make_unique<TForm_CFLR>();
    // The global is set before show, so code that reaches the window through Form_CFLR finds this
    // one; processEvents lets the show finish before the test acts.
    Form_CFLR = m_prescription.get();
    m_prescription->show();
    QApplication::processEvents();
    return *m_prescription;
}

TForm_NewXtwh& FaultWorld::openMaintenance(const QString& node) {
    m_maintenance = std::make_unique<TForm_NewXtwh>();
    Form_NewXtwh = m_maintenance.get();
    m_maintenance->show();
    QApplication::processEvents();
    const QList<QTreeWidgetItem*> items =
        m_maintenance->TreeView1->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
    if (!items.isEmpty()) {
        m_maintenance->TreeView1->setCurrentItem(items.constFirst());
        items.constFirst()->setSelected(true);
        // After the item is made current and selected, the click handler is called directly,
        // inside ui::guard.
        ui::guard([this] { m_maintenance->TreeView1Click(); });
    }
    return *m_maintenance;
}

int FaultWorld::openModal(QAbstractButton* button, const std::function<void(QDialog*)>& act) {
    // For each dialog the click opens, the interceptor shows it, lets events run, hands it to act,
    // and returns the dialog's result as the modal result.
    ui::ScopedModalInterceptor modal([&](QDialog* dialog) {
        dialog->show();
        QApplication::processEvents();
        act(dialog);
        return dialog->result();
    });
    button->click();
    // The count covers only this click, because the interceptor lives for this scope; zero means
    // the button opened no dialog.
    return modal.count();
}

QStringList FaultWorld::rows(const QString& table) {
    QStringList result;
    try {
        const auto set = db::openQuery(u"SELECT * FROM "_qs + table, m_database->connection());
        for (set->first(); !set->eof(); set->next()) {
            QStringList columns;
            for (int column = 0; column < set->fieldCount(); ++column)
                columns << set->textAt(set->recNo() - 1, column);
            result << columns.join(u'|');
        }
    } catch (const db::Error& error) {
        // A failed read yields one marker line instead of throwing, so a snapshot taken while the
        // database is down still returns and compares unequal.
        result << u"(cannot be read: "_qs + error.message() + u')';
    }
    // Sorting makes the comparison ignore the order in which the backend returns rows.
    std::sort(result.begin(), result.end());
    return result;
}

QStringList FaultWorld::snapshot() {
    QStringList result;
    for (const QString& table : writtenTables()) {
        // The header line keeps rows of different tables apart and still shows a table that has no
        // rows.
        result << u"== "_qs + table;
        result << rows(table);
    }
    return result;
}

void FaultWorld::fillHeader(TForm_CFLR& window, const QString& name) {
    window.Edit1->setText(name);
    // findText returns -1 when the text is missing, which leaves the box with no selection.
    window.ComboBox1->setCurrentIndex(window.ComboBox1->findText(u"男"_qs));
    window.Edit2->setText(u"35"_qs);
    window.Edit10->setText(u"60"_qs);
    window.Edit11->setText(u"城关镇"_qs);
    window.Edit12->setText(u"13800000000"_qs);
    window.Edit7->setText(u"感冒"_qs);
}

void FaultWorld::writeLine(TForm_CFLR& window, const QString& drug, const QString& quantity,
                           const QString& price) {
    db::DataSet* lines = window.ADO_CFLR;
    // The current record of the line set is edited and posted; the category is always set to 西药,
    // whatever drug is passed.
    lines->edit();
    lines->fieldByName(u"CFLR"_qs).setAsString(drug);
    lines->fieldByName(u"YPFL"_qs).setAsString(u"西药"_qs);
    lines->fieldByName(u"SL"_qs).setAsString(quantity);
    lines->fieldByName(u"LSDJ"_qs).setAsString(price);
    lines->post();
}

QStringList FaultWorld::shown() const {
    QStringList result;
    for (const ui::Message& m : m_messages.messages())
        result << (m.kind == ui::Message::Kind::Error ? u"error: "_qs : u"info: "_qs) + m.text;
    return result;
}

}  // namespace faults_test
