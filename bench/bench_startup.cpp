// Start-up time: from the start of the `mzcf` process to its login window shown with the
// department list filled from the demonstration database, beside a minimal Qt program that
// shows one empty window (baseline_window). Both run on the offscreen platform and report
// "shown" on their standard output at that moment; the time is taken when that line
// arrives, so the end of the process is not counted.
//
// The program runs from a private copy of itself in a temporary program folder, with its
// own ODBC files and root folder, so the developer's data sources and database are left
// alone.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/RatioReporter.h"

namespace {

constexpr int kRuns = 20;

QString besideThisProgram(const QString& name) {
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

void writeFile(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file));
}

// A program folder holding a copy of mzcf and the demonstration database, and the
// environment both programs start with.
struct Workspace {
    QTemporaryDir dir;
    QString program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    Workspace() {
        const QDir base(dir.path());
        base.mkpath(u"program"_qs);
        base.mkpath(u"root"_qs);
        base.mkpath(u"odbc"_qs);
        writeFile(base.filePath(u"odbc/odbcinst.ini"_qs),
                  "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\n");
        writeFile(base.filePath(u"odbc/odbc.ini"_qs), "");
        writeFile(base.filePath(u"odbc.ini"_qs), "");

        program = base.filePath(u"program/mzcf"_qs);
        if (!QFile::copy(besideThisProgram(u"mzcf"_qs), program))
            qFatal("cannot copy mzcf beside the benchmark");
        const int created = QProcess::execute(besideThisProgram(u"mzcf-initdb"_qs),
                                              {u"--demo"_qs, base.filePath(u"program/MZCFData.db"_qs)});
        if (created != 0) qFatal("mzcf-initdb failed");

        environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        environment.insert(u"ODBCSYSINI"_qs, base.filePath(u"odbc"_qs));
        environment.insert(u"ODBCINI"_qs, base.filePath(u"odbc.ini"_qs));
        environment.insert(u"MZCF_ROOT"_qs, base.filePath(u"root"_qs));
        environment.insert(u"MZCF_EXIT_AFTER_SHOW"_qs, u"1"_qs);
    }
};

Workspace& workspace() {
    static Workspace instance;
    return instance;
}

// Starts the program and returns the seconds until it says "shown"; a negative value when
// it never did.
double secondsToShown(const QString& program) {
    QProcess process;
    process.setProcessEnvironment(workspace().environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    double seconds = -1;
    QByteArray output;
    while (process.waitForReadyRead(10000)) {
        output += process.readAllStandardOutput();
        if (output.contains("shown")) {
            seconds = double(timer.nsecsElapsed()) / 1e9;
            break;
        }
    }
    process.waitForFinished(10000);
    return seconds;
}

void measure(benchmark::State& state, const QString& program) {
    secondsToShown(program);  // the first start reads the files from disk; it is not counted
    for (auto _ : state) {
        const double seconds = secondsToShown(program);
        if (seconds < 0) {
            state.SkipWithError("the program did not show its window");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_Startup_Mzcf(benchmark::State& state) {
    measure(state, workspace().program);
}
BENCHMARK(BM_Startup_Mzcf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

void BM_Startup_EmptyWindow(benchmark::State& state) {
    measure(state, besideThisProgram(u"baseline_window"_qs));
}
BENCHMARK(BM_Startup_EmptyWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string suffix = "/iterations:" + std::to_string(kRuns) + "/manual_time";
    return bench::RatioReporter::runAll(
        argc, argv, {{"BM_Startup_Mzcf" + suffix, "BM_Startup_EmptyWindow" + suffix, "< 500 ms"}});
}
