// Saving and browsing stored prescriptions through the real window (offscreen), each beside
// a baseline measured in the same run:
//  - "保存" of a 30-line prescription in a database of 2,000,000 stored lines, against one
//    raw transaction of the same 31 inserts; on the PostgreSQL server too when
//    MZCF_TEST_PG_DSN is set (bench/run-server-bench.sh starts one: pass it this program);
//  - "浏览" of a 7-day range of those lines (five years of a busy clinic), against the same
//    statement with the range compared through a formatting function on every row;
//  - "历史处方" by patient name, against the same statement sent raw.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Schema.h"
#include "prescription/TForm_CFLR.h"
#include "support/DataGenerator.h"
#include "support/RatioReporter.h"
#include "ui/Application.h"
#include "ui/MaskEdit.h"
#include "ui/MessageLog.h"

namespace {

// Times saving, browsing and name search in the prescription window TForm_CFLR against raw
// statements on the same database. A lazily built SqliteClinic creates or reuses a SQLite file of
// kStoredLines generated lines plus a "raw-sqlite" connection; postgres() builds a Clinic on a
// server whose tables are recreated. Clinic owns the shown window, switches the shared connection
// and Form_CFLR to its database on use(), fills a 30-line prescription and clicks 保存, reading the
// outcome from main's MessageLog. Window figures are timed by hand until events settle and carry a
// median; main tears windows and connections down in order.
constexpr int kStoredLines = 2000000;
constexpr int kYears = 5;
constexpr int kLinesPerSave = 30;
const QString kFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
// Twenty-five columns in the order bindLine binds its values; kLineMarks must keep the same number
// of placeholders.
const QString kLineColumns = QStringLiteral(
    "MZCFH, MZNAME, MZSEX, MZAGEONE, MZADDRESS, MZTEL, MZDIAGNOSIS, MAINFZH, SUBFZH, CFLR, GG, YYFS, ZXPL, "
    "YCJL, JLDW, ZYFS, SL, SLDW, LSDJ, JE, YPFL, MZOffice, MainDoctor, Operator, CreateDate");
const QString kLineMarks = QStringLiteral("?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?");

// Turns any failed prepare or exec into an exception carrying the driver's error text.
void check(bool ok, const QSqlQuery& query) {
    if (!ok) throw std::runtime_error(query.lastError().text().toStdString());
}

// Every message shown during the run, so that none waits for a click.
ui::MessageLog* g_log = nullptr;

// Delivers posted events first, then processes the rest, so deferred updates and repaints a click
// caused are done before a timer is read.
void settle() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// Times of the iterations, for the median: a busy machine or a WAL checkpoint now and then
// makes the mean a poor figure of what a user waits.
class Times {
public:
    // With UseManualTime this value replaces the measured wall time as the iteration's figure; the
    // milliseconds are kept for the median.
    void add(benchmark::State& state, double seconds) {
        state.SetIterationTime(seconds);
        m_millis.push_back(seconds * 1000);
    }
    // Sorts the kept times and takes the middle one, or the mean of the two middle ones for an
    // even count: 10, 12, 14 and 40 ms give 13 ms.
    void report(benchmark::State& state) {
        if (m_millis.empty()) return;
        std::sort(m_millis.begin(), m_millis.end());
        const size_t middle = m_millis.size() / 2;
        state.counters["median_ms"] =
            m_millis.size() % 2 ? m_millis[middle] : (m_millis[middle - 1] + m_millis[middle]) / 2;
    }

private:
    std::vector<double> m_millis;
};

// ---------------------------------------------------------------- generated clinic

const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                 "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林", "罗",
                                 "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹"};
const char* const kGiven[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋",
                              "勇", "艳", "杰", "娟", "涛", "明", "超", "秀", "霞", "平",
                              "刚", "桂", "英", "华", "玉", "兰", "建", "国", "文", "辉",
                              "红", "林", "海", "波", "鹏", "飞", "燕", "琴", "云", "峰"};
const char* const kDrugs[][6] = {
    // CFLR, GG, JLDW, SLDW, LSDJ, YPFL
    {"阿莫西林胶囊", "0.25g*24粒", "g", "盒", "8.9", "西药"},
    {"头孢克肟片", "0.1g*6片", "g", "盒", "12.5", "西药"},
    {"布洛芬缓释胶囊", "0.3g*20粒", "g", "盒", "7.5", "西药"},
    {"板蓝根颗粒", "10g*20袋", "袋", "包", "4.2", "中成药"},
    {"连花清瘟胶囊", "0.35g*24粒", "粒", "盒", "14.8", "中成药"},
    {"当归", "饮片", "克", "克", "0.05", "中草药"},
    {"黄芪", "饮片", "克", "克", "0.08", "中草药"},
    {"甘草", "饮片", "克", "克", "0.03", "中草药"}};
const char* const kDiagnoses[] = {"急性上呼吸道感染", "急性支气管炎", "高血压",
                                  "2型糖尿病",        "慢性胃炎",     "感冒"};

// Surname plus two given characters, drawn by three calls in order: 30 × 40 × 40 = 48,000 possible
// names.
QString nameOf(std::mt19937& random) {
    return QString::fromUtf8(kSurnames[random() % std::size(kSurnames)]) +
           QString::fromUtf8(kGiven[random() % std::size(kGiven)]) +
           QString::fromUtf8(kGiven[random() % std::size(kGiven)]);
}

// Binds one stored line to a prepared insert of kLineColumns.
void bindLine(QSqlQuery& insert, const QString& number, const QString& name, const QString& diagnosis,
              int group, int line, const char* const drug[6], const QString& createDate) {
    // JE is price × 2 because SL is bound as 2.0; "8.9" gives JE 17.8.
    const double price = QString::fromUtf8(drug[4]).toDouble();
    const QVariantList values = {number,
                                 name,
                                 u"女"_qs,
                                 u"45"_qs,
                                 u"城关镇解放路12号"_qs,
                                 u"13807550123"_qs,
                                 diagnosis,
                                 group,
                                 line,
                                 QString::fromUtf8(drug[0]),
                                 QString::fromUtf8(drug[1]),
                                 u"口服"_qs,
                                 u"tid"_qs,
                                 1.0,
                                 QString::fromUtf8(drug[2]),
                                 1.0,
                                 2.0,
                                 QString::fromUtf8(drug[3]),
                                 price,
                                 price * 2,
                                 QString::fromUtf8(drug[5]),
                                 u"内科"_qs,
                                 u"李医生"_qs,
                                 u"李医生"_qs,
                                 createDate};
    // Positional binding: values[i] goes to the i-th placeholder, so the list must keep
    // kLineColumns' order.
    for (int i = 0; i < values.size(); ++i) insert.bindValue(i, values[i]);
}

// Five years of prescriptions up to now, one to seven lines each, in time order; each
// patient name comes back about ten times.
void generateLines(const QString& file, int count, QString& aPatient) {
    const QString name = u"bench-save-generate"_qs;
    {
        // A connection of its own, in a scope that ends before removeDatabase so no handle still
        // uses the name.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, name);
        db.setDatabaseName(file);
        db.open();
        QSqlQuery query(db);
        // synchronous=OFF and one transaction around every insert keep generating two million
        // lines fast.
        query.exec(u"PRAGMA synchronous=OFF"_qs);
        check(query.exec(u"BEGIN"_qs), query);
        QSqlQuery insert(db);
        check(
            insert.prepare(u"INSERT INTO MZ_CFXX ("_qs + kLineColumns + u") VALUES ("_qs + kLineMarks + u')'),
            insert);
        // Fixed seed: every generation draws the same names, diagnoses and drugs.
        std::mt19937 random(20240305);
        const QDateTime end = QDateTime::currentDateTime();
        // Five years of 365 days: 5 × 365 × 24 × 3600 = 157,680,000 seconds.
        const qint64 span = qint64(kYears) * 365 * 24 * 3600;
        // Lines per prescription run 1 to 7, four on average, so count/4 = 500,000 prescriptions
        // share the span, one about every 315 seconds; with 48,000 names each recurs about ten
        // times.
        const qint64 prescriptions = count / 4;
        int written = 0;
        for (qint64 p = 0; written < count; ++p) {
            // Evenly spaced: p = 0 sits at end − span and p = prescriptions at end.
            const QDateTime at = end.addSecs(-span + span * p / prescriptions);
            const QString createDate = at.toString(kFormat);
            // The number is the prescription's time to the second, so prescriptions 315 seconds
            // apart never share one.
            const QString number = at.toString(u"yyMMddhhmmss"_qs);
            const QString patient = nameOf(random);
            // The middle prescription's patient becomes the name the history search uses.
            if (p == prescriptions / 2) aPatient = patient;
            const QString diagnosis = QString::fromUtf8(kDiagnoses[random() % std::size(kDiagnoses)]);
            const int lines = 1 + int(random() % 7);
            // The line loop also stops at count, so the last prescription may be cut short.
            for (int line = 1; line <= lines && written < count; ++line, ++written) {
                bindLine(insert, number, patient, diagnosis, 1 + (line - 1) / 3, line,
                         kDrugs[random() % std::size(kDrugs)], createDate);
                check(insert.exec(), insert);
            }
        }
        check(query.exec(u"COMMIT"_qs), query);
        // Gathers table statistics for SQLite's query planner once all lines are in.
        query.exec(u"ANALYZE"_qs);
    }
    QSqlDatabase::removeDatabase(name);
}

// A patient name of the stored lines, from the middle of the five years.
QString storedPatient(const QString& file) {
    const QString name = u"bench-save-patient"_qs;
    QString patient;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, name);
        db.setDatabaseName(file);
        db.open();
        QSqlQuery query(db);
        // Takes the line whose XH is half the largest XH; the name stays empty when no line has
        // that XH.
        query.exec(u"SELECT MZNAME FROM MZ_CFXX WHERE XH=(SELECT MAX(XH)/2 FROM MZ_CFXX)"_qs);
        if (query.next()) patient = query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(name);
    return patient;
}

// ---------------------------------------------------------------- windows

// One shown prescription window on one database, with the raw connection of its baseline.
struct Clinic {
    QString connectionString;
    QString rawName;
    std::unique_ptr<TForm_CFLR> window;
    qulonglong nextNumber;

    // use() runs before the window is built so its construction sees this database; the loop then
    // processes events until the window is active or 5 s have passed.
    Clinic(const QString& connection, const QString& raw, qulonglong firstNumber)
        : connectionString(connection), rawName(raw), nextNumber(firstNumber) {
        use();
        window = std::make_unique<TForm_CFLR>();
        Form_CFLR = window.get();
        window->show();
        window->activateWindow();
        QElapsedTimer waited;
        waited.start();
        while (!window->isActiveWindow() && waited.elapsed() < 5000) QApplication::processEvents();
        settle();
    }

    // Resets the shared connection only when it names another database, sparing a reconnect each
    // time, and points Form_CFLR at this clinic's window.
    void use() {
        if (db::Connection::shared().connectionString() != connectionString)
            db::Connection::shared().setConnectionString(connectionString);
        Form_CFLR = window.get();
    }

    // Hands out successive numbers, so no two saves in one run repeat a prescription number.
    QString number() { return QString::number(nextNumber++); }
    QSqlDatabase raw() const { return QSqlDatabase::database(rawName); }

    // A new prescription of 30 lines in the window, not yet saved.
    void write() {
        // ADVTB1Click starts a new prescription; the header fields then get fixed patient data.
        window->ADVTB1Click();
        window->Edit14->setText(number());
        window->Edit1->setText(u"王建国"_qs);
        window->ComboBox1->setCurrentIndex(window->ComboBox1->findText(u"男"_qs));
        window->Edit2->setText(u"45"_qs);
        window->Edit10->setText(u"68"_qs);
        window->Edit11->setText(u"城关镇解放路12号"_qs);
        window->Edit12->setText(u"13807550123"_qs);
        window->Edit7->setText(u"急性支气管炎"_qs);
        db::DataSet* lines = window->ADO_CFLR;
        for (int i = 0; i < kLinesPerSave; ++i) {
            // The first line fills the record present after ADVTB1Click; later ones are appended,
            // and each is posted before the next begins.
            if (i > 0) lines->append();
            const char* const* drug = kDrugs[i % std::size(kDrugs)];
            auto set = [lines](const char* field, const QString& text) {
                lines->fieldByName(QString::fromLatin1(field)).setAsString(text);
            };
            set("MAINFZH", QString::number(1 + i / 3));
            set("SUBFZH", QString::number(i + 1));
            set("CFLR", QString::fromUtf8(drug[0]));
            set("GG", QString::fromUtf8(drug[1]));
            set("YYFS", u"口服"_qs);
            set("ZXPL", u"tid"_qs);
            set("YCJL", u"1"_qs);
            set("JLDW", QString::fromUtf8(drug[2]));
            set("ZYFS", u"1"_qs);
            set("SL", u"2"_qs);
            set("SLDW", QString::fromUtf8(drug[3]));
            set("LSDJ", QString::fromUtf8(drug[4]));
            set("YPFL", QString::fromUtf8(drug[5]));
            lines->post();
        }
        settle();
    }

    // 保存 as a click, timed until the window has repainted.
    double save(benchmark::State& state) {
        ui::MessageLog& log = *g_log;
        // Emptied first so the last message read afterwards belongs to this save.
        log.clear();
        QElapsedTimer timer;
        timer.start();
        window->ADVTB3->click();
        settle();
        // Time runs from the click until settle returns, repaint included.
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        // A save counts only when the last message is 保存成功!; otherwise the benchmark stops, with
        // every logged message as the error.
        if (log.isEmpty() || log.last().text != u"保存成功!"_qs)
            state.SkipWithError(("not saved: " + log.texts().join(u'\n').toStdString()).c_str());
        return seconds;
    }
};

struct SqliteClinic {
    QTemporaryDir dir;
    QString patient;
    // Declared after dir, so the window is destroyed before the temporary directory is removed.
    std::unique_ptr<Clinic> clinic;

    // MZCF_BENCH_KEEP names a database file to generate once and use again in later runs.
    SqliteClinic() {
        const QString kept = qEnvironmentVariable("MZCF_BENCH_KEEP");
        const QString file = kept.isEmpty() ? dir.filePath(u"MZCFData.db"_qs) : kept;
        // A reused file gets a connection string built by hand; a new file takes the one
        // createDatabase returns.
        QString connection = u"Driver=SQLite3;Database="_qs + file;
        // A kept name whose file is missing is generated at that path for later runs; an existing
        // one only has its middle patient looked up.
        if (kept.isEmpty() || !QFile::exists(kept)) {
            connection = bench::DataGenerator::createDatabase(file);
            std::fprintf(stderr, "generating %d stored lines ...\n", kStoredLines);
            generateLines(file, kStoredLines, patient);
        } else {
            patient = storedPatient(file);
        }
        QSqlDatabase raw = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"raw-sqlite"_qs);
        raw.setDatabaseName(file);
        // The raw connection waits up to 15 s on a locked database rather than failing while the
        // window's connection writes, and WAL lets reads proceed beside a writer.
        raw.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=15000"_qs);
        raw.open();
        QSqlQuery(raw).exec(u"PRAGMA journal_mode=WAL"_qs);
        clinic = std::make_unique<Clinic>(connection, u"raw-sqlite"_qs, 990101000000ULL);
    }
};

std::unique_ptr<SqliteClinic> g_sqlite;
std::unique_ptr<Clinic> g_postgres;

SqliteClinic& sqlite() {
    if (!g_sqlite) g_sqlite = std::make_unique<SqliteClinic>();
    // use() runs on every call to switch the shared connection back, since the server benchmarks
    // may have moved it.
    g_sqlite->clinic->use();
    return *g_sqlite;
}

QString pgDsn() {
    return qEnvironmentVariable("MZCF_TEST_PG_DSN");
}

// The tables made anew on the server; no stored history.
Clinic& postgres() {
    if (!g_postgres) {
        QSqlDatabase raw = QSqlDatabase::addDatabase(u"QODBC"_qs, u"raw-pg"_qs);
        raw.setDatabaseName(pgDsn());
        if (!raw.open()) throw std::runtime_error(raw.lastError().text().toStdString());
        QSqlQuery query(raw);
        // Each run starts with empty tables: every schema table is dropped, then the schema file
        // is run statement by statement.
        for (const auto& table : db::schema::allTables())
            query.exec(u"DROP TABLE IF EXISTS "_qs + table.name);
        QFile schema(QStringLiteral(MZCF_SOURCE_DIR "/schema/postgresql.sql"));
        schema.open(QIODevice::ReadOnly);
        QString statement;
        // Lines starting with -- are dropped; the others gather until one ends in ';', which
        // closes the statement sent.
        for (const QString& line : QString::fromUtf8(schema.readAll()).split(u'\n')) {
            if (line.trimmed().startsWith(u"--")) continue;
            statement += line + u'\n';
            if (line.trimmed().endsWith(u';')) {
                check(query.exec(statement), query);
                statement.clear();
            }
        }
        g_postgres = std::make_unique<Clinic>(
            u"Provider=MSDASQL.1;Persist Security Info=False;Data Source="_qs + pgDsn(), u"raw-pg"_qs,
            990101000000ULL);
    }
    g_postgres->use();
    return *g_postgres;
}

// ---------------------------------------------------------------- 保存

void saveThroughWindow(benchmark::State& state, Clinic& clinic) {
    // Only save() feeds Times, so under manual time filling the window in write() stays out of the
    // figure.
    Times times;
    for (auto _ : state) {
        clinic.write();
        times.add(state, clinic.save(state));
    }
    times.report(state);
}

// The least the engine does for the same rows: one transaction of 30 prepared line inserts
// and the patient row.
void saveRaw(benchmark::State& state, Clinic& clinic, bool sqlite) {
    QSqlDatabase db = clinic.raw();
    // Numbers from 980101000000 keep raw prescriptions apart from the window's, which start at
    // 990101000000.
    qulonglong number = 980101000000ULL;
    Times times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QSqlQuery query(db);
        // On SQLite BEGIN IMMEDIATE takes the write lock at the start; the server uses the
        // driver's transaction.
        if (sqlite)
            check(query.exec(u"BEGIN IMMEDIATE"_qs), query);
        else
            db.transaction();
        QSqlQuery insert(db);
        // Prepared anew inside the timing on each iteration, then the 30 lines and the patient row
        // make 31 inserts.
        check(
            insert.prepare(u"INSERT INTO MZ_CFXX ("_qs + kLineColumns + u") VALUES ("_qs + kLineMarks + u')'),
            insert);
        const QString text = QString::number(number++);
        const QString now = QDateTime::currentDateTime().toString(kFormat);
        for (int i = 0; i < kLinesPerSave; ++i) {
            bindLine(insert, text, u"王建国"_qs, u"急性支气管炎"_qs, 1 + i / 3, i + 1,
                     kDrugs[i % std::size(kDrugs)], now);
            check(insert.exec(), insert);
        }
        QSqlQuery patient(db);
        check(patient.prepare(u"INSERT INTO MZ_PatBasInf (MZCFH, MZNAME, MZDIAGNOSIS, SUMJE, CreateDate) "
                              "VALUES (?,?,?,?,?)"_qs),
              patient);
        // addBindValue binds in order, matching the five listed columns.
        for (const QVariant& value : QVariantList{text, u"王建国"_qs, u"急性支气管炎"_qs, 300.0, now})
            patient.addBindValue(value);
        check(patient.exec(), patient);
        if (sqlite)
            check(query.exec(u"COMMIT"_qs), query);
        else
            db.commit();
        times.add(state, double(timer.nsecsElapsed()) / 1e9);
    }
    times.report(state);
}

void BM_Save30Lines_Window_SQLite(benchmark::State& state) {
    saveThroughWindow(state, *sqlite().clinic);
}
// Sixty fixed iterations, each adding 30 lines to the stored ones.
BENCHMARK(BM_Save30Lines_Window_SQLite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_Save30Lines_RawInserts_SQLite(benchmark::State& state) {
    saveRaw(state, *sqlite().clinic, true);
}
BENCHMARK(BM_Save30Lines_RawInserts_SQLite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// ---------------------------------------------------------------- 浏览 and 历史处方

// A week a year back from now, inside the generated five years.
QPair<QString, QString> aWeek() {
    // A week ending 365 days ago, inside the five years; kFormat sorts as text in time order, so
    // the bounds compare as strings.
    const QDateTime to = QDateTime::currentDateTime().addDays(-365);
    return {to.addDays(-7).toString(kFormat), to.toString(kFormat)};
}

void BM_Browse7Days_Window(benchmark::State& state) {
    TForm_CFLR& window = *sqlite().clinic->window;
    const auto [from, to] = aWeek();
    window.MaskEdit1->setText(from);
    window.MaskEdit2->setText(to);
    // The browse page is shown before timing, so switching pages is not measured.
    window.AdvOfficePager1->setCurrentWidget(window.AdvOfficePager12);
    settle();
    Times times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        window.BitBtn1->click();
        settle();
        times.add(state, double(timer.nsecsElapsed()) / 1e9);
    }
    times.report(state);
    // Rows left by the last click: at one prescription per about 315 s, 604,800 s hold about 1,920
    // prescriptions, roughly 7,700 lines.
    state.counters["rows"] = window.ADO_CX->recordCount();
    // Back to the entry page so later benchmarks start from it.
    window.AdvOfficePager1->setCurrentWidget(window.AdvOfficePager11);
}
BENCHMARK(BM_Browse7Days_Window)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The statement with the stored time formatted on every row before it is compared.
void BM_Browse7Days_FormatEveryRow(benchmark::State& state) {
    QSqlDatabase db = sqlite().clinic->raw();
    const auto [from, to] = aWeek();
    // Every stored CreateDate passes through strftime before the comparison, with the window's
    // ordering kept so both return rows alike.
    const QString sql = u"SELECT * FROM MZ_CFXX where strftime('%Y-%m-%d %H:%M:%S',CreateDate) >='"_qs +
                        from + u"' and strftime('%Y-%m-%d %H:%M:%S',CreateDate) <='"_qs + to +
                        u"' ORDER BY MZCFH,MAINFZH,SUBFZH"_qs;
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(sql);
        const int columns = query.record().count();
        std::vector<QVariant> values;
        rows = 0;
        while (query.next()) {
            ++rows;
            for (int c = 0; c < columns; ++c) values.push_back(query.value(c));
        }
        benchmark::DoNotOptimize(values.size());
    }
    state.counters["rows"] = rows;
}
// Only three iterations, timed as wall time without a median.
BENCHMARK(BM_Browse7Days_FormatEveryRow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HistoryByName_Window(benchmark::State& state) {
    SqliteClinic& c = sqlite();
    TForm_CFLR& window = *c.clinic->window;
    // The name taken from the middle of the generated years, which about ten prescriptions carry.
    window.Edit1->setText(c.patient);
    window.AdvOfficePager1->setCurrentWidget(window.AdvOfficePager13);
    settle();
    Times times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        window.BitBtn2->click();
        settle();
        times.add(state, double(timer.nsecsElapsed()) / 1e9);
    }
    times.report(state);
    state.counters["rows"] = window.ADO_CX->recordCount();
    window.AdvOfficePager1->setCurrentWidget(window.AdvOfficePager11);
}
BENCHMARK(BM_HistoryByName_Window)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HistoryByName_Raw(benchmark::State& state) {
    SqliteClinic& c = sqlite();
    QSqlDatabase db = c.clinic->raw();
    const QString sql =
        u"SELECT * FROM MZ_CFXX WHERE MZNAME='"_qs + c.patient + u"'  ORDER BY MZCFH,MAINFZH,SUBFZH"_qs;
    for (auto _ : state) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(sql);
        const int columns = query.record().count();
        std::vector<QVariant> values;
        while (query.next())
            for (int col = 0; col < columns; ++col) values.push_back(query.value(col));
        benchmark::DoNotOptimize(values.size());
    }
}
BENCHMARK(BM_HistoryByName_Raw)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the server

void BM_Save30Lines_Window_PostgreSQL(benchmark::State& state) {
    // Without the DSN the benchmark is marked skipped and the server clinic is never built.
    if (pgDsn().isEmpty()) return state.SkipWithError("MZCF_TEST_PG_DSN is not set");
    saveThroughWindow(state, postgres());
}
BENCHMARK(BM_Save30Lines_Window_PostgreSQL)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_Save30Lines_RawInserts_PostgreSQL(benchmark::State& state) {
    if (pgDsn().isEmpty()) return state.SkipWithError("MZCF_TEST_PG_DSN is not set");
    saveRaw(state, postgres(), false);
}
BENCHMARK(BM_Save30Lines_RawInserts_PostgreSQL)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
    // Only an unset QT_QPA_PLATFORM becomes offscreen; a set but empty one is left as it is.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    // Lives for the whole run; g_log lets save() read the messages the window showed.
    ui::MessageLog log;
    g_log = &log;
    // Names carry the suffixes the benchmark library appends for fixed iterations and manual time,
    // so each pair matches the reported runs.
    const int result = bench::RatioReporter::runAll(
        argc, argv,
        {{"BM_Save30Lines_Window_SQLite/iterations:60/manual_time",
          "BM_Save30Lines_RawInserts_SQLite/iterations:60/manual_time", "< 30 ms"},
         {"BM_Browse7Days_Window/iterations:20/manual_time", "BM_Browse7Days_FormatEveryRow/iterations:3",
          "< 100 ms and ratio <= 0.05"},
         {"BM_HistoryByName_Window/manual_time", "BM_HistoryByName_Raw", "< 20 ms"},
         {"BM_Save30Lines_Window_PostgreSQL/iterations:60/manual_time",
          "BM_Save30Lines_RawInserts_PostgreSQL/iterations:60/manual_time", "< 80 ms"}});
    // Tear-down order: the global pointer cleared, both windows deleted while the QApplication
    // lives, the shared connection closed, the raw connections removed, and g_log cleared before
    // the log goes.
    Form_CFLR = nullptr;
    g_postgres.reset();
    g_sqlite.reset();
    db::Connection::shared().close();
    for (const char* raw : {"raw-sqlite", "raw-pg"}) QSqlDatabase::removeDatabase(QString::fromLatin1(raw));
    g_log = nullptr;
    return result;
}
