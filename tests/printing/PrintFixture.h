#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

#include "db/Base64.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "prescription/TForm_CFLR.h"
#include "printing/TForm_PRINT.h"
#include "report/DefaultTemplates.h"
#include "report/Preview.h"
#include "support/TestDatabase.h"
#include "ui/Application.h"
#include "ui/MessageLog.h"

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace print_test {

// One stored line of a prescription; the header is the same on every line.
struct Line {
    int group = 1;
    QString drug;
    QString route = QStringLiteral("口服");
    QString category = QStringLiteral("西药");
    QString amount = QStringLiteral("10");  // JE; empty stores NULL
    QString frequency = QStringLiteral("tid");
    QString dose = QStringLiteral("1");
    QString unit = QStringLiteral("g");
    QString doses = QStringLiteral("1");  // ZYFS; empty stores NULL
};

inline const QString kPatient = QStringLiteral("王建军");
inline const QString kHospital = QStringLiteral("城关镇中心卫生院");

// The print window's world, on SQLite or PostgreSQL: a fresh database holding the two
// stored prescription forms and the hospital name, a root folder of its own for the local
// template files, a prescription window (whose lists and lines the print window reads),
// and a log that records every message instead of showing it.
class PrintFixture : public ::testing::TestWithParam<test::Backend> {
public:
    void SetUp() override {
        if (!test::TestDatabase::available(GetParam())) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
        ui::setUpApplication(*qApp);
        m_db = std::make_unique<test::TestDatabase>(GetParam());
        m_oldRoot = qgetenv("MZCF_ROOT");
        qputenv("MZCF_ROOT", QFile::encodeName(m_root.path()));
        db::Connection::shared().setConnectionString(m_db->connectionString());
        for (const QString& name : report::DefaultTemplates::names()) storeTemplate(name);
        database().exec(u"INSERT INTO MZ_Register (HisName) VALUES (' "_qs + kHospital + u" ')"_qs);
        PrintMode.clear();
        PrintCFH.clear();
        PrintZJE.clear();
        window = std::make_unique<TForm_CFLR>();
        Form_CFLR = window.get();
        window->show();
    }

    void TearDown() override {
        Form_CFLR = nullptr;
        window.reset();
        db::Connection::shared().close();
        qputenv("MZCF_ROOT", m_oldRoot);
    }

    test::TestDatabase& database() { return *m_db; }

    // Stores a form under its name, as mzcf-initdb does; `bytes` defaults to the form
    // shipped with the program.
    void storeTemplate(const QString& name, const QByteArray& bytes = {}) {
        const QString text =
            db::base64Encode(bytes.isEmpty() ? report::DefaultTemplates::content(name) : bytes);
        database().exec(u"DELETE FROM MZ_SysFrxPath WHERE FrxName='"_qs + name + u"'"_qs);
        database().exec(u"INSERT INTO MZ_SysFrxPath (XH, FrxName, Frx, UpdateFlag, Flag) VALUES ('"_qs +
                        (name == report::DefaultTemplates::westernName() ? u"1"_qs : u"2"_qs) + u"', '"_qs +
                        name + u"', '"_qs + text + u"', '否', '1')"_qs);
    }

    // Stores the lines as a saved prescription: line numbers run from 1 in the given order.
    void storePrescription(const QString& number, const QList<Line>& lines, const QString& fzbz = {}) {
        int sub = 0;
        for (const Line& l : lines) {
            ++sub;
            const QString amount = l.amount.isEmpty() ? u"NULL"_qs : l.amount;
            database().exec(
                u"INSERT INTO MZ_CFXX (MZCFH, MZNAME, MZSEX, MZAGEONE, MZAGETWO, MZWEIGHT, MZADDRESS, MZTEL, "
                "MZDIAGNOSIS, MAINFZH, SUBFZH, CFLR, GG, YYFS, ZXPL, YCJL, JLDW, ZYFS, SL, SLDW, LSDJ, JE, "
                "YPFL, "
                "FZBZ, MZOffice, MainDoctor, Operator, CreateDate) VALUES ('%1', '%2', '男', '45', '', '70', "
                "'城关镇人民路12号', '13803451234', '急性上呼吸道感染', %3, %4, '%5', '规格', '%6', '%7', "
                "%8, "
                "'%9', %13, 1, '盒', 1, %10, '%11', '%12', '内科', '张伟', '张伟', '2026-11-02 08:41:30')"_qs
                    .arg(number, kPatient, QString::number(l.group), QString::number(sub), l.drug, l.route,
                         l.frequency, l.dose, l.unit)
                    .arg(amount, l.category, fzbz, l.doses.isEmpty() ? u"NULL"_qs : l.doses));
        }
    }

    // The stored marks of a prescription in line order.
    QStringList storedMarks(const QString& number) {
        auto set = openRows(u"SELECT FZBZ FROM MZ_CFXX WHERE MZCFH='"_qs + number +
                            u"' ORDER BY MAINFZH, SUBFZH"_qs);
        return column(*set, u"FZBZ"_qs);
    }

    int scalarInt(const QString& sql) { return database().scalar(sql).toInt(); }

    static std::unique_ptr<db::DataSet> openRows(const QString& sql) {
        auto set = std::make_unique<db::DataSet>();
        set->setSql(sql);
        set->open();
        return set;
    }

    static QStringList column(const db::DataSet& set, const QString& field) {
        QStringList texts;
        for (int row = 0; row < set.recordCount(); ++row) texts << set.textAt(row, set.fieldIndex(field));
        return texts;
    }

    // Makes the prescription the current row of the browse / history list.
    void list(const QString& number) {
        window->ADO_CX->close();
        window->ADO_CX->setSql(u"SELECT * FROM MZ_CFXX WHERE MZCFH='"_qs + number +
                               u"' ORDER BY MAINFZH,SUBFZH"_qs);
        window->ADO_CX->open();
        window->ADO_CX->first();
    }

    // The prescription window as a save leaves it: the stored lines and patient row, with
    // nothing held.
    void showSaved(const QString& number) {
        window->Edit1->setText(kPatient);
        window->Edit14->setText(number);
        window->ADO_CFLR->close();
        window->ADO_CFLR->setSql(u"SELECT * FROM MZ_CFXX where MZCFH='"_qs + number +
                                 u"' ORDER BY MAINFZH,SUBFZH"_qs);
        window->ADO_CFLR->open();
        window->ADO_PatInf->close();
        window->ADO_PatInf->setSql(u"SELECT * FROM MZ_PatBasInf WHERE MZCFH='"_qs + number + u"'"_qs);
        window->ADO_PatInf->open();
    }

    // Opens the print window for the action as the prescription window does and lets it
    // prepare (it does so while it is shown).
    std::unique_ptr<TForm_PRINT> print(const QString& mode) {
        PrintMode = mode;
        auto form = std::make_unique<TForm_PRINT>(window.get(), window.get());
        form->show();
        QApplication::processEvents();
        return form;
    }

    // Column values of the rows the report was given.
    static QStringList printed(const TForm_PRINT& form, const QString& field) {
        return form.reportRows() ? column(*form.reportRows(), field) : QStringList();
    }

    // Every text of the previewed pages, joined.
    static QString previewText(const TForm_PRINT& form) {
        QString all;
        for (const report::PreparedPage& page : form.RMPreview1->report().pages())
            for (const report::Primitive& p : page.primitives)
                if (p.kind == report::Primitive::Kind::Text) all += p.text + u'\n';
        return all;
    }

    static QString localFile(const QString& name) { return TForm_PRINT::localTemplateFile(name); }

    ui::MessageLog log;
    std::unique_ptr<TForm_CFLR> window;

private:
    std::unique_ptr<test::TestDatabase> m_db;
    QTemporaryDir m_root;
    QByteArray m_oldRoot;
};

inline std::string backendName(const ::testing::TestParamInfo<test::Backend>& info) {
    return test::TestDatabase::name(info.param).toStdString();
}

}  // namespace print_test
