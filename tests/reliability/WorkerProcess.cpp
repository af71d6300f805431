/*
 * Runs the worker program as a child process and speaks its line protocol. start passes the
 * arguments and waits for "ready", and go writes a line to the worker's stdin. The other calls
 * drain stdout and stderr into two buffers, which savedNumbers, done and errors then parse. Every
 * reader calls readOutput first, so output builds up across calls. start clears both buffers, so
 * one object can be started again.
 */
#include "WorkerProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace reliability {

namespace {

// This one 30 s limit serves the process start, the wait for "ready", and the wait after a kill.
constexpr int kStartTimeout = 30000;

}  // namespace

QString WorkerProcess::program() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/mzcf_save_worker");
}

bool WorkerProcess::start(const QString& connectionString, int count, const QString& namePrefix,
                          const QString& firstNumber) {
    QStringList arguments{connectionString, QString::number(count), namePrefix};
    if (!firstNumber.isEmpty()) arguments << firstNumber;
    m_output.clear();
    m_errors.clear();
    m_process.start(program(), arguments);
    if (!m_process.waitForStarted(kStartTimeout)) return false;
    // The wait for "ready" gets its own deadline after the start, so start can take up to about 60
    // s in all.
    const QDeadlineTimer deadline(kStartTimeout);
    // The search runs over all output gathered so far, so a "ready" that arrives split across two
    // reads is still found.
    while (!m_output.contains("ready\n")) {
        // A worker that exits first, for example with a usage error, ends the wait at once instead
        // of at the deadline.
        if (deadline.hasExpired() || m_process.state() != QProcess::Running) return false;
        m_process.waitForReadyRead(100);
        readOutput();
    }
    return true;
}

void WorkerProcess::go() {
    m_process.write("go\n");
    m_process.waitForBytesWritten(1000);
}

bool WorkerProcess::waitFinished(int milliseconds) {
    const bool finished = m_process.waitForFinished(milliseconds);
    readOutput();
    return finished;
}

void WorkerProcess::kill() {
    m_process.kill();
    // Waiting and then reading lets exitedCleanly see NotRunning, and keeps whatever the worker
    // printed before it died.
    m_process.waitForFinished(kStartTimeout);
    readOutput();
}

bool WorkerProcess::exitedCleanly() const {
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit &&
           m_process.exitCode() == 0;
}

void WorkerProcess::readOutput() {
    m_output += m_process.readAllStandardOutput();
    m_errors += m_process.readAllStandardError();
}

QStringList WorkerProcess::savedNumbers() {
    readOutput();
    QList<QByteArray> lines = m_output.split('\n');
    lines.removeLast();  // empty, or a line a kill cut off before its end
    QStringList numbers;
    for (const QByteArray& line : lines)
        if (line.startsWith("saved ")) numbers << QString::fromUtf8(line.split(' ').value(1));
    return numbers;
}

WorkerProcess::Done WorkerProcess::done() {
    readOutput();
    Done done;
    // Lines that do not have exactly four space-separated parts are skipped. If several "done"
    // lines appear, the last one wins.
    for (const QByteArray& line : m_output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 4 || parts.at(0) != "done") continue;
        done.reported = true;
        done.saved = parts.at(1).toInt();
        done.collisions = parts.at(2).toInt();
        done.milliseconds = parts.at(3).toLongLong();
    }
    return done;
}

QString WorkerProcess::errors() {
    readOutput();
    return QString::fromUtf8(m_errors);
}

}  // namespace reliability
