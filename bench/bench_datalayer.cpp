// Data layer figures on a 20,000-row catalogue in a SQLite file, each beside the least
// the raw engine can do for the same result:
//  - filtering the catalogue with the five-term drug search, per change of the text,
//    against re-running the same search as a SQL LIKE query;
//  - opening the catalogue into a data set, against reading it with a bare QSqlQuery;
//  - writing 30 new prescription lines with updateBatch, against one transaction of 30
//    prepared inserts through Qt SQL.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "support/DataGenerator.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kCatalogueRows = 20000;
const QString kCatalogueSql = QStringLiteral("SELECT * FROM MZ_MZYF");
// Iterations step through these texts in order, wrapping with i % size, so iteration 9 takes index
// 1, "am". Each run of entries grows by one character, as text typed into a search box would.
const QStringList kTyping = {u"a"_qs, u"am"_qs, u"amx"_qs, u"amxl"_qs, u"头"_qs, u"头孢"_qs, u"z"_qs, u"zs"_qs};

// Returns only the condition, without WHERE: t is tested as a substring of each of five columns
// and the tests are joined with or. The data set takes it as its filter and the SQL baseline
// appends it after WHERE, so both sides select by the same predicate; t = "am" yields YPMC LIKE
// '%am%' through YPBM LIKE '%am%'.
QString drugFilter(const QString& t) {
    return u"YPMC LIKE '%"_qs + t + u"%'  "_qs + u" or DM LIKE '%"_qs + t + u"%'  "_qs + u" or PYM LIKE '%"_qs + t +
           u"%'  "_qs + u" or ZDYM LIKE '%"_qs + t + u"%'  "_qs + u" or YPBM LIKE '%"_qs + t + u"%'  "_qs;
}

// One database for the whole run.
struct Fixture {
    QTemporaryDir dir;
    QString file;
    db::Connection connection{u"bench"_qs};

    Fixture() {
        file = dir.filePath(u"MZCFData.db"_qs);
        connection.setConnectionString(bench::DataGenerator::createDatabase(file));
        bench::DataGenerator::fillCatalogue(file, kCatalogueRows);
    }
    // The first call adds and opens a second, plain Qt SQL connection named "raw" on the same
    // file; later calls return that named connection, so the baselines do not pay for opening it.
    QSqlDatabase raw() {
        if (!QSqlDatabase::contains(u"raw"_qs)) {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"raw"_qs);
            db.setDatabaseName(file);
            db.open();
        }
        return QSqlDatabase::database(u"raw"_qs);
    }
};

// Built on the first call and kept until exit, so the 20,000-row file is generated once per run
// and shared by every benchmark; whichever benchmark calls first pays for it.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// The data set is opened once before the loop, so the timed part is only the change of filter over
// rows already read.
void BM_FilterCatalogue_DataSet(benchmark::State& state) {
    db::DataSet set(fixture().connection);
    set.setSql(kCatalogueSql);
    set.open();
    int i = 0;
    for (auto _ : state) {
        // Filtering is switched off, the condition replaced and filtering switched on again; the
        // three calls together are timed as one change of the search text.
        set.setFiltered(false);
        set.setFilter(drugFilter(kTyping[i++ % kTyping.size()]));
        set.setFiltered(true);
        benchmark::DoNotOptimize(set.recordCount());
    }
}
BENCHMARK(BM_FilterCatalogue_DataSet)->Unit(benchmark::kMillisecond);

void BM_FilterCatalogue_SqlLike(benchmark::State& state) {
    QSqlDatabase db = fixture().raw();
    int i = 0;
    for (auto _ : state) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(u"SELECT * FROM MZ_MZYF WHERE "_qs + drugFilter(kTyping[i++ % kTyping.size()]));
        int rows = 0;
        while (query.next()) ++rows;
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_FilterCatalogue_SqlLike)->Unit(benchmark::kMillisecond);

void BM_OpenCatalogue_DataSet(benchmark::State& state) {
    for (auto _ : state) {
        db::DataSet set(fixture().connection);
        set.setSql(kCatalogueSql);
        set.open();
        benchmark::DoNotOptimize(set.recordCount());
    }
}
BENCHMARK(BM_OpenCatalogue_DataSet)->Unit(benchmark::kMillisecond);

void BM_OpenCatalogue_RawQuery(benchmark::State& state) {
    QSqlDatabase db = fixture().raw();
    for (auto _ : state) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(kCatalogueSql);
        const int columns = query.record().count();
        std::vector<QVariant> values;
        // Reserving rows times columns slots up front means push_back never reallocates while the
        // rows are read, so the timed work is reading and copying values.
        values.reserve(size_t(kCatalogueRows) * columns);
        while (query.next())
            for (int c = 0; c < columns; ++c) values.push_back(query.value(c));
        benchmark::DoNotOptimize(values.size());
    }
}
BENCHMARK(BM_OpenCatalogue_RawQuery)->Unit(benchmark::kMillisecond);

// Appends one row and fills it: MAINFZH = 1 + i / 3 puts three lines in each group and SUBFZH
// numbers lines from 1, so i = 0..29 gives groups 1 to 10 and SUBFZH 1 to 30, all under one MZCFH.
void fillLine(db::DataSet& set, int i) {
    set.append();
    set.fieldByName(u"MZCFH"_qs).setAsString(u"241212093000"_qs);
    set.fieldByName(u"MZNAME"_qs).setAsString(u"张三"_qs);
    set.fieldByName(u"MAINFZH"_qs).setAsInteger(1 + i / 3);
    set.fieldByName(u"SUBFZH"_qs).setAsInteger(i + 1);
    set.fieldByName(u"CFLR"_qs).setAsString(u"阿莫西林胶囊"_qs);
    set.fieldByName(u"GG"_qs).setAsString(u"0.25g*24粒"_qs);
    set.fieldByName(u"YCJL"_qs).setAsFloat(0.5);
    set.fieldByName(u"SL"_qs).setAsFloat(2);
    set.fieldByName(u"LSDJ"_qs).setAsFloat(12.5);
    set.fieldByName(u"JE"_qs).setAsFloat(25);
    set.fieldByName(u"YPFL"_qs).setAsString(u"西药"_qs);
    set.fieldByName(u"CreateDate"_qs).setAsString(u"2024-12-12 09:30:00"_qs);
}

void BM_SaveThirtyLines_UpdateBatch(benchmark::State& state) {
    for (auto _ : state) {
        // Building and filling the set is not timed; the where 1=2 select returns no rows, only
        // the columns the appended rows are filled into. Only updateBatch falls inside the time.
        state.PauseTiming();
        db::DataSet set(fixture().connection);
        set.setSql(u"SELECT * FROM MZ_CFXX where 1=2"_qs);
        set.setLockType(db::DataSet::LockType::BatchOptimistic);
        set.open();
        for (int i = 0; i < 30; ++i) fillLine(set, i);
        state.ResumeTiming();
        set.updateBatch();
    }
}
BENCHMARK(BM_SaveThirtyLines_UpdateBatch)->Unit(benchmark::kMillisecond);

void BM_SaveThirtyLines_RawInserts(benchmark::State& state) {
    QSqlDatabase db = fixture().raw();
    for (auto _ : state) {
        QSqlQuery begin(db);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, and the 30 inserts then share one
        // transaction ended by the COMMIT below.
        begin.exec(u"BEGIN IMMEDIATE"_qs);
        QSqlQuery query(db);
        query.prepare(u"INSERT INTO MZ_CFXX (MZCFH, MZNAME, MAINFZH, SUBFZH, CFLR, GG, YCJL, SL, LSDJ, JE, YPFL, "
                      "CreateDate) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"_qs);
        for (int i = 0; i < 30; ++i) {
            for (const QVariant& v : {QVariant(u"241212093000"_qs), QVariant(u"张三"_qs), QVariant(1 + i / 3),
                                      QVariant(i + 1), QVariant(u"阿莫西林胶囊"_qs), QVariant(u"0.25g*24粒"_qs),
                                      QVariant(0.5), QVariant(2.0), QVariant(12.5), QVariant(25.0),
                                      QVariant(u"西药"_qs), QVariant(u"2024-12-12 09:30:00"_qs)})
                query.addBindValue(v);
            query.exec();
        }
        // The insert statement is finished before COMMIT is sent on a separate query, so it no
        // longer holds an active result on the connection.
        query.finish();
        QSqlQuery commit(db);
        commit.exec(u"COMMIT"_qs);
    }
}
BENCHMARK(BM_SaveThirtyLines_RawInserts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::RatioReporter::runAll(argc, argv,
                                        {{"BM_FilterCatalogue_DataSet", "BM_FilterCatalogue_SqlLike",
                                          "< 2 ms, ratio <= 0.1"},
                                         {"BM_OpenCatalogue_DataSet", "BM_OpenCatalogue_RawQuery", "< 60 ms"},
                                         {"BM_SaveThirtyLines_UpdateBatch", "BM_SaveThirtyLines_RawInserts",
                                          "< 10 ms, ratio <= 2"}});
}
