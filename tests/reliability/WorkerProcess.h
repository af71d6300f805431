#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace reliability {

// A saving workstation (mzcf_save_worker, beside the test program) in its own process.
class WorkerProcess {
public:
    struct Done {
        bool reported = false;  // the worker printed its totals
        int saved = 0;
        int collisions = 0;
        qint64 milliseconds = 0;
    };

    static QString program();

    // Starts the worker and waits until its window is open; false when it did not come up.
    bool start(const QString& connectionString, int count, const QString& namePrefix,
               const QString& firstNumber = {});
    void go();                            // lets it start saving
    bool waitFinished(int milliseconds);  // false when it is still running
    void kill();                          // SIGKILL, and waits until it is gone
    bool exitedCleanly() const;           // exit code 0, not killed

    // The numbers it reported saved, in order (read after it finished or was killed).
    QStringList savedNumbers();
    Done done();
    QString errors();  // its stderr

private:
    void readOutput();

    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
};

}  // namespace reliability
