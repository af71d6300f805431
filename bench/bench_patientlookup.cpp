// The patient lookup over a MZ_CFXX of 2,000,000 stored prescription lines (about three years
// of a busy clinic, one to six lines per prescription) in a SQLite file, beside the least the
// same rows can cost:
//  - opening the window (the last seven days read, the grid filled and painted), and
//  - "查询" on the same range (rows read again, grid repainted),
// against running the same SELECT with a bare QSqlQuery and holding its values.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <memory>
#include <random>
#include <stdexcept>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "refdata/TForm_HZXXCX.h"
#include "support/DataGenerator.h"
#include "support/RatioReporter.h"
#include "ui/Application.h"
#include "ui/MaskEdit.h"

namespace {

constexpr int kLines = 2000000;
constexpr int kDays = 1100;
// Fixed-width, zero-padded text, so CreateDate values compare as strings in time order, which the
// raw query's >= and <= on CreateDate rely on.
const QString kFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

const char* kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴", "徐", "孙", "胡", "朱", "高", "林"};
const char* kGiven[] = {"伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟",
                        "涛", "明", "超", "秀兰", "霞", "平", "刚", "桂英", "建国", "志强", "小红"};
const char* kPlaces[] = {"城关镇解放路", "东城区人民路", "西城区建设街", "城关镇新华路", "东城区光明村",
                         "西城区幸福小区", "南关街道", "北关街道", "石桥镇", "河西乡"};
const char* kDiagnoses[] = {"上呼吸道感染", "急性支气管炎", "慢性支气管炎", "急性扁桃体炎", "急性咽炎",
                            "流行性感冒", "原发性高血压", "2型糖尿病", "急性胃肠炎", "慢性胃炎"};
const char* kDrugs[] = {"阿莫西林胶囊", "头孢克肟片", "布洛芬缓释胶囊", "板蓝根颗粒", "连花清瘟胶囊", "氨溴索片"};

// Writes the lines in one transaction through a raw connection.
void fillPrescriptions(const QString& file) {
    // The connection lives in the inner block so every QSqlDatabase and QSqlQuery copy is gone
    // before removeDatabase drops the named connection.
    const QString name = QStringLiteral("generator");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open()) throw std::runtime_error("cannot open " + file.toStdString());
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        // All two million inserts share one transaction, committed once at the end.
        db.transaction();
        query.prepare(QStringLiteral(
            "INSERT INTO MZ_CFXX (MZCFH,MZNAME,MZSEX,MZAGEONE,MZAGETWO,MZWEIGHT,MZADDRESS,MZTEL,MZDIAGNOSIS,"
            "MAINFZH,SUBFZH,CFLR,SL,LSDJ,JE,YPFL,MZOffice,MainDoctor,Operator,CreateDate) "
            "VALUES (?,?,?,?,?,?,?,?,?,1,?,?,1,8.5,8.5,'西药','内科','张伟','张伟',?)"));
        // A fixed seed gives the same names, line counts and drugs every run; only the timestamps
        // move, since they count back from now.
        std::mt19937 random(20240305);
        const QDateTime end = QDateTime::currentDateTime();
        const qint64 span = qint64(kDays) * 86400;
        // Prescriptions at even steps back from now, so that every week holds its share.
        const double averageLines = 3.5;
        // Spreads the expected number of prescriptions over the span: 1,100 × 86,400 = 95,040,000
        // s divided by 2,000,000 / 3.5 ≈ 571,429 gives 166 s after truncation.
        const qint64 step = qint64(span / (kLines / averageLines));
        qint64 back = 0;
        int written = 0;
        while (written < kLines) {
            const QDateTime at = end.addSecs(-back);
            back += step;
            // 1 + random() % 6 gives one to six lines; min trims the last prescription so written
            // reaches kLines exactly.
            const int lines = std::min(1 + int(random() % 6), kLines - written);
            const QString patient = QString::fromUtf8(kSurnames[random() % std::size(kSurnames)]) +
                                    QString::fromUtf8(kGiven[random() % std::size(kGiven)]);
            const bool male = random() % 2;
            const int years = int(random() % 90);
            const QString address = QString::fromUtf8(kPlaces[random() % std::size(kPlaces)]) +
                                    QString::number(1 + random() % 200) + QStringLiteral("号");
            const QString telephone = QStringLiteral("13") + QString::number(100000000 + random() % 900000000);
            const QString diagnosis = QString::fromUtf8(kDiagnoses[random() % std::size(kDiagnoses)]);
            // The number comes from the time itself, and prescriptions are 166 s apart, so each
            // has its own number; all its lines share it and the saved time.
            const QString number = at.toString(QStringLiteral("yyMMddhhmmss"));
            const QString saved = at.toString(kFormat);
            for (int line = 1; line <= lines; ++line) {
                query.addBindValue(number);
                query.addBindValue(patient);
                query.addBindValue(male ? QStringLiteral("男") : QStringLiteral("女"));
                query.addBindValue(QString::number(years));
                // MZAGETWO gets 0 to 11 only for patients under three; everyone else gets an empty
                // string.
                query.addBindValue(years < 3 ? QString::number(random() % 12) : QString());
                query.addBindValue(QString::number(10 + years % 70));
                query.addBindValue(address);
                query.addBindValue(telephone);
                query.addBindValue(diagnosis);
                query.addBindValue(line);
                query.addBindValue(QString::fromUtf8(kDrugs[random() % std::size(kDrugs)]));
                query.addBindValue(saved);
                // A failed insert throws out of the fixture's constructor before the commit.
                if (!query.exec()) throw std::runtime_error(query.lastError().text().toStdString());
            }
            written += lines;
        }
        db.commit();
        // ANALYZE gathers the statistics SQLite's planner uses, so the timed queries are planned
        // against the filled table.
        query.exec(QStringLiteral("ANALYZE"));
    }
    QSqlDatabase::removeDatabase(name);
}

// One database and one open window for the whole run.
struct Fixture {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TForm_HZXXCX> window;

    Fixture() {
        file = dir.filePath(QStringLiteral("MZCFData.db"));
        // The shared connection is pointed at the new file before the rows are written and before
        // any window is created.
        db::Connection::shared().setConnectionString(bench::DataGenerator::createDatabase(file));
        fillPrescriptions(file);
        window = std::make_unique<TForm_HZXXCX>();
        // The global Form_HZXXCX points at this window until main clears it, just before
        // destroying the window.
        Form_HZXXCX = window.get();
        window->show();
        QApplication::processEvents();
    }
    QSqlDatabase raw() {
        if (!QSqlDatabase::contains(QStringLiteral("raw"))) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            db.setDatabaseName(file);
            db.open();
        }
        return QSqlDatabase::database(QStringLiteral("raw"));
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The window as the prescription window opens it: created, shown (the last seven days read),
// its rows painted.
void BM_PatientLookup_Open(benchmark::State& state) {
    // Builds the fixture first, so generating the file is not inside the loop; the fixture's own
    // window is not used here.
    fixture();
    int rows = 0;
    for (auto _ : state) {
        // A fresh window per iteration: construction, show, the events it posts and its
        // destruction at the end of the iteration are all timed.
        TForm_HZXXCX window;
        window.show();
        QApplication::processEvents();
        rows = window.ADO_HZXXCX->recordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PatientLookup_Open)->Unit(benchmark::kMillisecond);

void BM_PatientLookup_Query(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // Calls the button's handler directly on the fixture's window; the events it leaves behind
        // are processed inside the timed iteration.
        f.window->BitBtn1Click();
        QApplication::processEvents();
        benchmark::DoNotOptimize(f.window->ADO_HZXXCX->recordCount());
    }
    state.counters["rows"] = f.window->ADO_HZXXCX->recordCount();
}
BENCHMARK(BM_PatientLookup_Query)->Unit(benchmark::kMillisecond);

// The same rows read by a bare query on the indexed column, values held.
void BM_PatientLookup_RawQuery(benchmark::State& state) {
    Fixture& f = fixture();
    // The range is read from the fixture window's two mask edits, so the baseline selects the same
    // CreateDate range the window uses.
    const QString sql =
        QStringLiteral("SELECT DISTINCT MZNAME,MZSEX,MZAGEONE,MZAGETWO,MZWEIGHT,MZADDRESS, MZTEL,MZDIAGNOSIS,CreateDate "
                       "FROM MZ_CFXX WHERE CreateDate>='%1' AND CreateDate<='%2'")
            .arg(f.window->MaskEdit1->text(), f.window->MaskEdit2->text());
    QSqlDatabase db = f.raw();
    for (auto _ : state) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(sql);
        const int columns = query.record().count();
        std::vector<QVariant> values;
        while (query.next())
            for (int c = 0; c < columns; ++c) values.push_back(query.value(c));
        benchmark::DoNotOptimize(values.size());
    }
}
BENCHMARK(BM_PatientLookup_RawQuery)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // When QT_QPA_PLATFORM is empty, the offscreen platform is used so the windows need no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    const int code = bench::RatioReporter::runAll(
        argc, argv,
        {{"BM_PatientLookup_Open", "BM_PatientLookup_RawQuery", "< 100 ms"},
         {"BM_PatientLookup_Query", "BM_PatientLookup_RawQuery", "< 100 ms"}});
    // The fixture is a function-local static destroyed after main returns, when QApplication is
    // already gone, so its window is destroyed here instead, after the global stops pointing at
    // it.
    Form_HZXXCX = nullptr;
    fixture().window.reset();
    return code;
}
