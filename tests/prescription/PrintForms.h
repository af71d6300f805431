#pragma once

#include <QFile>
#include <QTemporaryDir>

#include "db/Base64.h"
#include "report/DefaultTemplates.h"
#include "support/TestDatabase.h"

namespace rx_test {

// The two printed forms stored as the program ships them (in place of any stored before), and a root folder of the test's
// own for the local copies a print writes (the former root comes back when it goes).
class PrintForms {
public:
    explicit PrintForms(test::TestDatabase& database) : m_oldRoot(qgetenv("MZCF_ROOT")) {
        qputenv("MZCF_ROOT", QFile::encodeName(m_root.path()));
        int number = 0;
        for (const QString& name : report::DefaultTemplates::names()) {
            database.exec(QStringLiteral("DELETE FROM MZ_SysFrxPath WHERE FrxName='%1'").arg(name));
            database.exec(
                QStringLiteral("INSERT INTO MZ_SysFrxPath (XH, FrxName, Frx, UpdateFlag, Flag) "
                               "VALUES ('%1', '%2', '%3', '否', '1')")
                    .arg(QString::number(++number), name, db::base64Encode(report::DefaultTemplates::content(name))));
        }
    }
    ~PrintForms() { qputenv("MZCF_ROOT", m_oldRoot); }
    PrintForms(const PrintForms&) = delete;
    PrintForms& operator=(const PrintForms&) = delete;

private:
    QTemporaryDir m_root;
    QByteArray m_oldRoot;
};

}  // namespace rx_test
