// Data layer figures on the PostgreSQL server (through unixODBC and psqlODBC), beside the
// same work sent raw through Qt's ODBC driver:
//  - writing 30 new prescription lines with updateBatch, against one transaction of 30
//    prepared inserts;
//  - opening the 20,000-row catalogue, against reading it with a bare QSqlQuery.
// Needs MZCF_TEST_PG_DSN; bench/run-server-bench.sh starts a private server for it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Schema.h"
#include "support/DataGenerator.h"
#include "support/RatioReporter.h"

namespace {

// Row count for the catalogue that prepareServer writes to MZ_MZYF; both catalogue benchmarks read
// this whole table back.
constexpr int kCatalogueRows = 20000;
// Name of the QODBC connection that prepareServer opens and leaves open; the raw benchmarks fetch
// it by this name, so prepareServer must run before them.
const QString kRaw = QStringLiteral("raw");

// Empty when the variable is unset; main checks for that before anything else reads the data
// source.
QString dsn() { return qEnvironmentVariable("MZCF_TEST_PG_DSN"); }

// A failed statement is reported on stderr and setup carries on, so a DROP or schema statement
// that fails does not end the run.
void exec(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql)) std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
}

// Tables made anew from the schema, with the catalogue filled.
void prepareServer() {
    // This one connection does the setup and is later reused by both raw benchmarks; failing to
    // open it throws out of main.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kRaw);
    db.setDatabaseName(dsn());
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    QSqlQuery query(db);
    // Every schema table is dropped first, so each run starts from the empty tables the schema
    // file creates.
    for (const auto& table : db::schema::allTables()) exec(query, u"DROP TABLE IF EXISTS "_qs + table.name);
    QFile schema(QStringLiteral(MZCF_SOURCE_DIR "/schema/postgresql.sql"));
    schema.open(QIODevice::ReadOnly);
    QString statement;
    // Lines starting with -- are skipped; other lines gather until one ends with ';', and the
    // gathered text then runs as one statement. Text after the last such line is never run.
    for (const QString& line : QString::fromUtf8(schema.readAll()).split(u'\n')) {
        if (line.trimmed().startsWith(u"--")) continue;
        statement += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            exec(query, statement);
            statement.clear();
        }
    }
    // Uses the overload that takes a connection name, writing over kRaw inside one transaction.
    bench::DataGenerator::fillCatalogue(kRaw, kCatalogueRows, true);
}

db::Connection& connection() {
    // Built once on first call; the connection string is set again on every call, always to the
    // same text from dsn().
    static db::Connection c(QStringLiteral("bench"));
    c.setConnectionString(u"Provider=MSDASQL.1;Persist Security Info=False;Data Source="_qs + dsn());
    return c;
}

void BM_ServerSaveThirtyLines_UpdateBatch(benchmark::State& state) {
    db::Connection& c = connection();
    for (auto _ : state) {
        // Building the DataSet and appending its 30 rows is kept out of the timing, so only
        // updateBatch is weighed against the raw inserts.
        state.PauseTiming();
        db::DataSet set(c);
        // The condition is never true, so the opened result has no rows but still carries
        // MZ_CFXX's columns for fieldByName to find on appended rows.
        set.setSql(u"SELECT * FROM MZ_CFXX where 1=2"_qs);
        set.setLockType(db::DataSet::LockType::BatchOptimistic);
        set.open();
        for (int i = 0; i < 30; ++i) {
            set.append();
            set.fieldByName(u"MZCFH"_qs).setAsString(u"241212093000"_qs);
            set.fieldByName(u"MZNAME"_qs).setAsString(u"张三"_qs);
            // Three lines per main group: i = 0..2 give 1, i = 3..5 give 2, up to i = 27..29
            // giving 10, while SUBFZH runs from 1 to 30.
            set.fieldByName(u"MAINFZH"_qs).setAsInteger(1 + i / 3);
            set.fieldByName(u"SUBFZH"_qs).setAsInteger(i + 1);
            set.fieldByName(u"CFLR"_qs).setAsString(u"阿莫西林胶囊"_qs);
            set.fieldByName(u"SL"_qs).setAsFloat(2);
            set.fieldByName(u"LSDJ"_qs).setAsFloat(12.5);
            set.fieldByName(u"JE"_qs).setAsFloat(25);
            set.fieldByName(u"CreateDate"_qs).setAsString(u"2024-12-12 09:30:00"_qs);
        }
        state.ResumeTiming();
        set.updateBatch();
    }
}
BENCHMARK(BM_ServerSaveThirtyLines_UpdateBatch)->Unit(benchmark::kMillisecond);

void BM_ServerSaveThirtyLines_RawOdbc(benchmark::State& state) {
    QSqlDatabase db = QSqlDatabase::database(kRaw);
    for (auto _ : state) {
        // All 30 inserts share one transaction and one prepared statement, the raw counterpart of
        // a single batch update; the prepare is inside the timed loop.
        db.transaction();
        QSqlQuery query(db);
        query.prepare(u"INSERT INTO MZ_CFXX (MZCFH, MZNAME, MAINFZH, SUBFZH, CFLR, SL, LSDJ, JE, CreateDate) "
                      "VALUES (?,?,?,?,?,?,?,?,?)"_qs);
        for (int i = 0; i < 30; ++i) {
            // The nine values are bound in column order and match the DataSet rows, except
            // CreateDate, which is bound as a QDateTime rather than text.
            for (const QVariant& v : {QVariant(u"241212093000"_qs), QVariant(u"张三"_qs), QVariant(1 + i / 3),
                                      QVariant(i + 1), QVariant(u"阿莫西林胶囊"_qs), QVariant(2.0), QVariant(12.5),
                                      QVariant(25.0),
                                      QVariant(QDateTime(QDate(2024, 12, 12), QTime(9, 30)))})
                query.addBindValue(v);
            query.exec();
        }
        db.commit();
    }
}
BENCHMARK(BM_ServerSaveThirtyLines_RawOdbc)->Unit(benchmark::kMillisecond);

void BM_ServerOpenCatalogue_DataSet(benchmark::State& state) {
    db::Connection& c = connection();
    for (auto _ : state) {
        db::DataSet set(c);
        set.setSql(u"SELECT * FROM MZ_MZYF"_qs);
        set.open();
        // recordCount goes to DoNotOptimize so the opened result counts as used.
        benchmark::DoNotOptimize(set.recordCount());
    }
}
BENCHMARK(BM_ServerOpenCatalogue_DataSet)->Unit(benchmark::kMillisecond);

void BM_ServerOpenCatalogue_RawOdbc(benchmark::State& state) {
    QSqlDatabase db = QSqlDatabase::database(kRaw);
    for (auto _ : state) {
        QSqlQuery query(db);
        // Forward-only reading is the plainest cursor Qt offers; every value is still copied into
        // a vector so the work matches filling a data set.
        query.setForwardOnly(true);
        query.exec(u"SELECT * FROM MZ_MZYF"_qs);
        const int columns = query.record().count();
        std::vector<QVariant> values;
        while (query.next())
            for (int c = 0; c < columns; ++c) values.push_back(query.value(c));
        benchmark::DoNotOptimize(values.size());
    }
}
BENCHMARK(BM_ServerOpenCatalogue_RawOdbc)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Without a data source nothing can run, so main stops with code 2 before making any
    // connection.
    if (dsn().isEmpty()) {
        std::fprintf(stderr, "MZCF_TEST_PG_DSN is not set: run bench/run-server-bench.sh\n");
        return 2;
    }
    // Setup runs once before any benchmark and throws if the server cannot be opened.
    prepareServer();
    // Each entry pairs a benchmark with its raw counterpart and a limit text for RatioReporter: at
    // most twice the raw time for saving, and under 150 ms for opening the catalogue.
    return bench::RatioReporter::runAll(argc, argv,
                                        {{"BM_ServerSaveThirtyLines_UpdateBatch", "BM_ServerSaveThirtyLines_RawOdbc",
                                          "ratio <= 2"},
                                         {"BM_ServerOpenCatalogue_DataSet", "BM_ServerOpenCatalogue_RawOdbc",
                                          "< 150 ms"}});
}
