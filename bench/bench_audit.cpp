// What the audit trail and the hashed passwords cost, each beside a baseline of the same run:
//  - the password check of one login (a PBKDF2 digest at the stored cost), against comparing
//    the password as plain text; held under 300 ms;
//  - the first save of a 30-line prescription through prescription::PrescriptionStore, with
//    its MZ_CZRZ row, against the same save where MZ_CZRZ is a view that drops what is
//    written to it (the audit insert does no work); held to at most 1.3 times the baseline.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

#include "db/Connection.h"
#include "platform/PasswordHash.h"
#include "prescription/PrescriptionStore.h"
#include "support/DataGenerator.h"
#include "support/RatioReporter.h"
#include "ui/Application.h"

namespace {

constexpr int kLinesPerSave = 30;

void BM_Login_Digest(benchmark::State& state) {
    const QString stored = platform::PasswordHash::hash(QStringLiteral("zw123"));
    for (auto _ : state) benchmark::DoNotOptimize(platform::PasswordHash::verify(stored, QStringLiteral("zw123")));
}

void BM_Login_PlainText(benchmark::State& state) {
    const QString stored = QStringLiteral("zw123");
    for (auto _ : state) benchmark::DoNotOptimize(platform::PasswordHash::verify(stored, QStringLiteral("zw123")));
}

// A fresh SQLite database; `audited` false turns MZ_CZRZ into a view that ignores inserts.
class SaveWorld {
public:
    explicit SaveWorld(bool audited) : m_connection(audited ? QStringLiteral("bench-audit-on") : QStringLiteral("bench-audit-off")) {
        const QString file = m_dir.filePath(QStringLiteral("MZCFData.db"));
        const QString connectionString = bench::DataGenerator::createDatabase(file);
        if (!audited) {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-audit-raw"));
            raw.setDatabaseName(file);
            if (!raw.open()) throw std::runtime_error(raw.lastError().text().toStdString());
            QSqlQuery q(raw);
            for (const char* sql :
                 {"DROP TABLE MZ_CZRZ",
                  "CREATE VIEW MZ_CZRZ AS SELECT '' AS CZSJ, '' AS GZZ, '' AS MedOffice, '' AS UserName, "
                  "'' AS CZLX, '' AS BM, '' AS ZJ, '' AS JZ, '' AS XZ, 0 AS RID",
                  "CREATE TRIGGER MZ_CZRZ_Drop INSTEAD OF INSERT ON MZ_CZRZ BEGIN SELECT 1; END"})
                if (!q.exec(QString::fromLatin1(sql))) throw std::runtime_error(q.lastError().text().toStdString());
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-audit-raw"));
        m_connection.setConnectionString(connectionString);
    }

    void save() {
        prescription::PrescriptionStore::Input input;
        input.number = QString::number(240305000000LL + m_next++);
        input.firstSave = true;
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < kLinesPerSave; ++i)
            input.lines.append({{QStringLiteral("xh"), QVariant()},
                                {QStringLiteral("mzname"), QStringLiteral("王五")},
                                {QStringLiteral("createdate"), now},
                                {QStringLiteral("mainfzh"), 1 + i / 3},
                                {QStringLiteral("subfzh"), i + 1},
                                {QStringLiteral("cflr"), QStringLiteral("阿莫西林胶囊")},
                                {QStringLiteral("gg"), QStringLiteral("0.25g*24粒")},
                                {QStringLiteral("sl"), 2},
                                {QStringLiteral("lsdj"), 8.9},
                                {QStringLiteral("je"), 17.8}});
        input.patient = {{QStringLiteral("rid"), QVariant()}, {QStringLiteral("mzname"), QStringLiteral("王五")},
                         {QStringLiteral("createdate"), now}};
        prescription::PrescriptionStore(m_connection).save(input);
    }

private:
    QTemporaryDir m_dir;
    db::Connection m_connection;
    qlonglong m_next = 0;
};

void runSaves(benchmark::State& state, bool audited) {
    SaveWorld world(audited);
    world.save();  // the first statement opens the database
    for (auto _ : state) world.save();
}

void BM_Save_WithAudit(benchmark::State& state) {
    runSaves(state, true);
}

void BM_Save_WithoutAudit(benchmark::State& state) {
    runSaves(state, false);
}

BENCHMARK(BM_Login_Digest)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Login_PlainText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_WithoutAudit)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_Save_WithAudit)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    return bench::RatioReporter::runAll(argc, argv,
                                        {{"BM_Login_Digest", "BM_Login_PlainText", "< 300 ms"},
                                         {"BM_Save_WithAudit", "BM_Save_WithoutAudit", "<= 1.3x"}});
}
