// Prescription window figures on a generated 20,000-drug catalogue, through the real window
// (offscreen), each beside the least the engine underneath can do for the same result:
//  - a letter typed into the "处方内容" cell until the drug list is narrowed and painted,
//    against the same five-term filter on a bare data set, and against re-running the
//    search as a SQL LIKE query;
//  - 新建 (the three lookup lists read again, an empty line set, the patient row), against
//    reading the same tables with bare Qt SQL queries.
// The typing figure is held to its median: per-iteration times are kept and the median is
// printed as the counter median_ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <vector>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "prescription/TForm_CFLR.h"
#include "support/DataGenerator.h"
#include "support/RatioReporter.h"
#include "ui/Application.h"
#include "ui/DataGrid.h"

namespace {

constexpr int kCatalogueRows = 20000;
const QString kCatalogueSql = QStringLiteral("SELECT * FROM MZ_MZYF");
// Each pair: a first letter typed into an empty cell, then a second one after it.
const char kLetters[][2] = {{'a', 'm'}, {'t', 'b'}, {'l', 'h'}, {'b', 'l'}, {'d', 'g'}, {'h', 'q'}};

// The same five-column substring condition as in the data layer benchmarks.
QString drugFilter(const QString& t) {
    return u"YPMC LIKE '%"_qs + t + u"%'  "_qs + u" or DM LIKE '%"_qs + t + u"%'  "_qs +
           u" or PYM LIKE '%"_qs + t + u"%'  "_qs + u" or ZDYM LIKE '%"_qs + t + u"%'  "_qs +
           u" or YPBM LIKE '%"_qs + t + u"%'  "_qs;
}

// Adds eight routes and six frequencies through a temporary connection, which is removed once the
// block has ended and its handles are gone.
void addRoutesAndFrequencies(const QString& file) {
    const QString name = u"bench-rx-setup"_qs;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, name);
        db.setDatabaseName(file);
        db.open();
        QSqlQuery query(db);
        const char* routes[][3] = {{"01", "KF", "口服"},       {"02", "JMDZ", "静脉滴注"},
                                   {"03", "JRZS", "肌肉注射"}, {"04", "PXZS", "皮下注射"},
                                   {"05", "WY", "外用"},       {"06", "JF", "煎服"},
                                   {"07", "HF", "含服"},       {"08", "WHXR", "雾化吸入"}};
        for (const auto& r : routes)
            query.exec(u"INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('%1','%2','%3')"_qs.arg(
                QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])));
        const char* frequencies[][3] = {{"01", "QD", "qd"},   {"02", "BID", "bid"}, {"03", "TID", "tid"},
                                        {"04", "QID", "qid"}, {"05", "QN", "qn"},   {"06", "PRN", "prn"}};
        for (const auto& f : frequencies)
            query.exec(u"INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('%1','%2','%3')"_qs.arg(
                QString::fromUtf8(f[0]), QString::fromUtf8(f[1]), QString::fromUtf8(f[2])));
    }
    QSqlDatabase::removeDatabase(name);
}

// One database and one shown window for the whole run.
struct Fixture {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TForm_CFLR> window;

    Fixture() {
        file = dir.filePath(u"MZCFData.db"_qs);
        db::Connection::shared().setConnectionString(bench::DataGenerator::createDatabase(file));
        bench::DataGenerator::fillCatalogue(file, kCatalogueRows);
        addRoutesAndFrequencies(file);
        window = std::make_unique<TForm_CFLR>();
        Form_CFLR = window.get();
        window->show();
        window->activateWindow();
        // typeKey sends to QApplication::focusWidget(), which has no widget to return until a
        // window is active, so this waits up to 5,000 ms for activation and goes on after that
        // either way.
        QElapsedTimer waited;
        waited.start();
        while (!window->isActiveWindow() && waited.elapsed() < 5000) QApplication::processEvents();
        settle();
    }

    // Delivers posted events first, then processes what remains in the queue, so work queued by a
    // key or a click is done before a timer is read.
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

    // The drug cell of the current line with its editor open and empty, as after a click.
    void openDrugCell() {
        // The editor is opened only if the grid is not already editing; both the editor and Edit3
        // are emptied, since the typing check counts Edit3's length.
        ui::DataGrid* grid = window->DBGridEh1;
        grid->setFocus();
        grid->setCurrentField(u"CFLR"_qs);
        if (!grid->isEditing()) grid->startEditing();
        grid->setEditorText(QString());
        window->Edit3->clear();
        settle();
    }

    // A key typed where the focus is, pressed and released.
    static void typeKey(int key, const QString& text) {
        // Focus is looked up again for the release, so it goes to whichever widget holds focus
        // after the press has been handled.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }

    // Qt's letter key codes run consecutively from Key_A, so 'm' gives Key_A + 12, which is Key_M,
    // with "m" as its text; only lowercase 'a' to 'z' map this way.
    static void typeLetter(char letter) { typeKey(Qt::Key_A + (letter - 'a'), QString(QLatin1Char(letter))); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Takes a copy, so sorting leaves the caller's vector alone; empty gives 0, an odd count the
// middle value, an even count the mean of the two middle ones: {4, 1, 3, 2} sorts to {1, 2, 3, 4}
// and gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// ---- a typed letter ----

void BM_TypeLetter_Window(benchmark::State& state) {
    Fixture& f = fixture();
    // Starts from a new prescription, then opens the drug cell once; every pair is typed into that
    // one cell.
    f.window->ADVTB1->click();
    f.openDrugCell();
    std::vector<double> times;
    size_t pair = 0;
    int letter = 0;
    for (auto _ : state) {
        // With manual time only the key and its settle are timed; each value is also kept in
        // milliseconds for the median.
        QElapsedTimer timer;
        timer.start();
        Fixture::typeLetter(kLetters[pair][letter]);
        Fixture::settle();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
        // letter is the index of the letter just typed in its pair, so Edit3 must hold letter + 1
        // characters; if the filter is off or the length differs, the run stops with an error
        // rather than timing a keystroke that filtered nothing.
        if (!f.window->ADO_MZYF->filtered() || f.window->Edit3->text().size() != letter + 1) {
            state.SkipWithError("the typed letter did not reach the drug list's filter");
            break;
        }
        // After the second letter, two backspaces empty the cell; they come after the iteration
        // time is taken, so they are not counted, and the pair index wraps over the six pairs.
        if (++letter == 2) {
            // Not timed: back to an empty cell for the next pair.
            Fixture::typeKey(Qt::Key_Backspace, u"\b"_qs);
            Fixture::typeKey(Qt::Key_Backspace, u"\b"_qs);
            Fixture::settle();
            letter = 0;
            pair = (pair + 1) % std::size(kLetters);
        }
    }
    state.counters["median_ms"] = median(times);
}
// These modifiers put /min_time:2.000/manual_time into the run name, which is why main refers to
// it by that longer name.
BENCHMARK(BM_TypeLetter_Window)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TypeLetter_DataSetFilter(benchmark::State& state) {
    db::DataSet set;
    set.setSql(kCatalogueSql);
    set.open();
    size_t pair = 0;
    int letter = 0;
    for (auto _ : state) {
        // The text the cell would hold: the first letter alone, then both, so pair 0 gives "a"
        // then "am".
        const QString text = letter == 0
                                 ? QString(QLatin1Char(kLetters[pair][0]))
                                 : QString(QLatin1Char(kLetters[pair][0])) + QLatin1Char(kLetters[pair][1]);
        set.setFiltered(false);
        set.setFilter(drugFilter(text));
        set.setFiltered(true);
        benchmark::DoNotOptimize(set.recordCount());
        if (++letter == 2) {
            letter = 0;
            pair = (pair + 1) % std::size(kLetters);
        }
    }
}
BENCHMARK(BM_TypeLetter_DataSetFilter)->Unit(benchmark::kMillisecond);

void BM_TypeLetter_SqlLike(benchmark::State& state) {
    QSqlDatabase db = fixture().raw();
    size_t pair = 0;
    int letter = 0;
    for (auto _ : state) {
        const QString text = letter == 0
                                 ? QString(QLatin1Char(kLetters[pair][0]))
                                 : QString(QLatin1Char(kLetters[pair][0])) + QLatin1Char(kLetters[pair][1]);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(u"SELECT * FROM MZ_MZYF WHERE "_qs + drugFilter(text));
        int rows = 0;
        while (query.next()) ++rows;
        benchmark::DoNotOptimize(rows);
        if (++letter == 2) {
            letter = 0;
            pair = (pair + 1) % std::size(kLetters);
        }
    }
}
BENCHMARK(BM_TypeLetter_SqlLike)->Unit(benchmark::kMillisecond);

// ---- 新建 ----

void BM_New_Window(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // Each timed iteration clicks the button and settles, so everything the click posts falls
        // inside the time; the catalogue count is read so the result is used.
        f.window->ADVTB1->click();
        Fixture::settle();
        benchmark::DoNotOptimize(f.window->ADO_MZYF->recordCount());
    }
}
BENCHMARK(BM_New_Window)->Unit(benchmark::kMillisecond);

void BM_New_RawQueries(benchmark::State& state) {
    QSqlDatabase db = fixture().raw();
    // The catalogue, the route and frequency tables, and two where 1=2 selects that return columns
    // but no rows.
    const QStringList statements = {kCatalogueSql, u"SELECT * FROM MZ_YYFS"_qs, u"SELECT * FROM MZ_ZXPL"_qs,
                                    u"SELECT * FROM MZ_CFXX where 1=2"_qs,
                                    u"SELECT * FROM MZ_PatBasInf WHERE 1=2 "_qs};
    for (auto _ : state) {
        size_t total = 0;
        for (const QString& sql : statements) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.exec(sql);
            const int columns = query.record().count();
            std::vector<QVariant> values;
            while (query.next())
                for (int c = 0; c < columns; ++c) values.push_back(query.value(c));
            total += values.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_New_RawQueries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Only an unset QT_QPA_PLATFORM is replaced by offscreen, so the window runs with no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    const int result = bench::RatioReporter::runAll(
        argc, argv,
        {{"BM_TypeLetter_Window/min_time:2.000/manual_time", "BM_TypeLetter_DataSetFilter", "< 10 ms median"},
         {"BM_TypeLetter_Window/min_time:2.000/manual_time", "BM_TypeLetter_SqlLike", "< 10 ms median"},
         {"BM_New_Window", "BM_New_RawQueries", "< 150 ms"}});
    // Teardown runs while QApplication still exists: the global is cleared, the window destroyed,
    // then the raw connection removed and the shared one closed.
    Form_CFLR = nullptr;
    fixture().window.reset();
    QSqlDatabase::removeDatabase(u"raw"_qs);
    db::Connection::shared().close();
    return result;
}
