#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include "platform/Paths.h"

namespace platform_test {

// A private world for one test: the user's ODBC file, the root folder and the program
// folder live in a temporary folder of its own. The environment and the program folder
// are put back as they were when the object goes.
//
// The driver list ($ODBCSYSINI) is one folder for the whole test program: unixODBC reads
// $ODBCSYSINI once per process and keeps that folder. It registers Debian's SQLite ODBC
// driver as "SQLite3" and has an empty system data-source file, as Debian installs it
// (the driver manager wants that file to exist).
class ScratchEnvironment {
public:
    ScratchEnvironment() {
        QDir(m_dir.path()).mkpath(QStringLiteral("root"));
        QDir(m_dir.path()).mkpath(QStringLiteral("program"));
        setVariable("ODBCSYSINI", sysFolder().toLocal8Bit());
        setVariable("ODBCINI", odbcFile().toLocal8Bit());
        setVariable("MZCF_ROOT", rootFolder().toLocal8Bit());
        platform::Paths::setProgramFolderForTesting(programFolder());
    }

    ~ScratchEnvironment() {
        platform::Paths::setProgramFolderForTesting({});
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->wasSet)
                qputenv(it->name.constData(), it->value);
            else
                qunsetenv(it->name.constData());
        }
    }

    ScratchEnvironment(const ScratchEnvironment&) = delete;
    ScratchEnvironment& operator=(const ScratchEnvironment&) = delete;

    QString path() const { return m_dir.path(); }
    static QString sysFolder() {
        static const QTemporaryDir folder;
        static const bool filled = [] {
            writeAll(folder.path() + QStringLiteral("/odbcinst.ini"),
                     "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\n"
                     "[PostgreSQL Unicode]\nDriver=psqlodbcw.so\nCommLog=0\nDebug=0\n"
                     "[FreeTDS]\nDriver=libtdsodbc.so\n");
            writeAll(folder.path() + QStringLiteral("/odbc.ini"), "");
            return true;
        }();
        Q_UNUSED(filled);
        return folder.path();
    }
    QString odbcFile() const { return path() + QStringLiteral("/odbc.ini"); }
    QString rootFolder() const { return path() + QStringLiteral("/root"); }
    QString programFolder() const { return path() + QStringLiteral("/program"); }

    // Sets an environment variable for the life of this object (a null value unsets it).
    void setVariable(const char* name, const QByteArray& value) {
        m_saved.append({QByteArray(name), qEnvironmentVariableIsSet(name), qgetenv(name)});
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    static QByteArray readAll(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void writeAll(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }

private:
    struct Saved {
        QByteArray name;
        bool wasSet;
        QByteArray value;
    };
    QTemporaryDir m_dir;
    QList<Saved> m_saved;
};

}  // namespace platform_test
