// Template window figures on 2,000 stored templates of 10 lines each, through the real
// window (offscreen), each beside the least the engine underneath can do for the result:
//  - opening the window until its list is read and painted, against reading the same
//    distinct list with a bare Qt SQL query;
//  - choosing a template (its lines read and shown), against reading the same lines with
//    a bare Qt SQL query.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <vector>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "support/DataGenerator.h"
#include "support/RatioReporter.h"
#include "templates/TForm_CFMB.h"
#include "ui/Application.h"

namespace {

constexpr int kTemplates = 2000;
constexpr int kLinesPerTemplate = 10;
const QString kListSql = QStringLiteral("SELECT distinct MBBH,MBMC,PYM,ZDYM,HoldOperator FROM MZ_CFMB");

QString numberOf(int i) {
    // A template a few minutes apart from the next, over the past weeks.
    return QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs(qint64(i) * 317).toString(u"yyyyMMddhhmmss"_qs);
}

void fillTemplates(const QString& file) {
    const QString name = u"bench-templates-setup"_qs;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, name);
        db.setDatabaseName(file);
        if (!db.open()) throw std::runtime_error("cannot open the benchmark database");
        db.transaction();
        QSqlQuery query(db);
        query.prepare(
            u"INSERT INTO MZ_CFMB (MBBH, MBMC, PYM, ZDYM, HoldOperator, Operator, SELFLAG, CFLR, GG, YYFS, "
            u"ZXPL, "
            "YCJL, JLDW, ZYFS, SL, SLDW, LSDJ, JE) VALUES (?, ?, ?, ?, '全院', '张伟', 0, ?, '0.25g*24粒', "
            "'口服', "
            "'tid', 0.5, 'g', 1, 2, '盒', 8.9, 17.8)"_qs);
        for (int t = 0; t < kTemplates; ++t) {
            for (int l = 0; l < kLinesPerTemplate; ++l) {
                query.addBindValue(numberOf(t));
                query.addBindValue(u"模板%1"_qs.arg(t));
                query.addBindValue(u"MB%1"_qs.arg(t));
                query.addBindValue(QString::number(t));
                query.addBindValue(u"药品%1-%2"_qs.arg(t).arg(l));
                if (!query.exec()) throw std::runtime_error("cannot store the benchmark templates");
            }
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(name);
}

struct Fixture {
    QTemporaryDir dir;
    QString file;

    Fixture() {
        file = dir.filePath(u"MZCFData.db"_qs);
        db::Connection::shared().setConnectionString(bench::DataGenerator::createDatabase(file));
        fillTemplates(file);
    }

    static void settle() {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }

    QSqlDatabase raw() {
        if (!QSqlDatabase::contains(u"raw"_qs)) {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"raw"_qs);
            db.setDatabaseName(file);
            db.open();
        }
        return QSqlDatabase::database(u"raw"_qs);
    }

    // Every value of a query, read as a window would hold them.
    size_t readAll(const QString& sql) {
        QSqlQuery query(raw());
        query.setForwardOnly(true);
        query.exec(sql);
        const int columns = query.record().count();
        std::vector<QVariant> values;
        while (query.next())
            for (int c = 0; c < columns; ++c) values.push_back(query.value(c));
        return values.size();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// ---- opening ----

void BM_Open_Window(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        TForm_CFMB window;
        window.show();
        Fixture::settle();
        if (window.ADO_CFMB->recordCount() != kTemplates) {
            state.SkipWithError("the window did not list every template");
            break;
        }
        state.PauseTiming();  // closing is not part of opening
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Open_Window)->Unit(benchmark::kMillisecond);

void BM_Open_RawQuery(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(f.readAll(kListSql));
}
BENCHMARK(BM_Open_RawQuery)->Unit(benchmark::kMillisecond);

// ---- choosing ----

void BM_Choose_Window(benchmark::State& state) {
    fixture();
    TForm_CFMB window;
    window.show();
    Fixture::settle();
    int row = 1;
    for (auto _ : state) {
        state.PauseTiming();
        window.ADO_CFMB->setRecNo(row);
        row = (row + 96) % kTemplates + 1;  // somewhere else in the list each time
        state.ResumeTiming();
        window.DBGrid1CellClick();
        Fixture::settle();
        if (window.ADO_CFMBMX->recordCount() != kLinesPerTemplate) {
            state.SkipWithError("the chosen template's lines were not shown");
            break;
        }
    }
}
BENCHMARK(BM_Choose_Window)->Unit(benchmark::kMillisecond);

void BM_Choose_RawQuery(benchmark::State& state) {
    Fixture& f = fixture();
    int t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            f.readAll(u"SELECT * FROM MZ_CFMB WHERE MBBH='"_qs + numberOf(t) + u"' "_qs));
        t = (t + 97) % kTemplates;
    }
}
BENCHMARK(BM_Choose_RawQuery)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    const int result = bench::RatioReporter::runAll(argc, argv,
                                                    {{"BM_Open_Window", "BM_Open_RawQuery", "< 100 ms"},
                                                     {"BM_Choose_Window", "BM_Choose_RawQuery", "< 100 ms"}});
    QSqlDatabase::removeDatabase(u"raw"_qs);
    db::Connection::shared().close();
    return result;
}
