// Reference data window figures on a 20,000-row drug catalogue in a SQLite file, each beside
// the least the same result can cost:
//  - opening the "药品" node (query, grid, columns, painted), against reading the same
//    SELECT with a bare QSqlQuery;
//  - one keystroke of the drug search: the handler with the filter and the grid's rows
//    (the grid repaints after it, outside the figure), and the same with that repaint, both
//    against a plain loop doing the five matches over the texts held in memory;
//  - exporting the catalogue to each of the four file types, against dumping the same
//    cells joined by tabs straight into a file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "refdata/TForm_NewXtwh.h"
#include "support/DataGenerator.h"
#include "support/RatioReporter.h"
#include "ui/Application.h"

namespace {

// Times the reference data window against bare baselines, all sharing one fixture built on first
// use: a temporary SQLite file filled with kCatalogueRows drugs and one shown TForm_NewXtwh, also
// published through the global Form_NewXtwh. The window benchmarks drive it through its tree, its
// search box Edit51 and exportTo, and read ADO_Xtwh so the work cannot be dropped. The baselines
// read the same file through a separate "raw" connection or walk the data set's texts. main pairs
// each window figure with its baseline in RatioReporter, then deletes the window while the
// QApplication still exists.
constexpr int kCatalogueRows = 20000;
const QString kDrugNode = QStringLiteral("药品");
// Eight texts cycled one per keystroke, so the filter sees a prefix growing and then restarting
// with another: after "amxl" comes "头".
const QStringList kTyping = {u"a"_qs,  u"am"_qs,   u"amx"_qs, u"amxl"_qs,
                             u"头"_qs, u"头孢"_qs, u"z"_qs,   u"zs"_qs};

// One database and one window for the whole run.
struct Fixture {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TForm_NewXtwh> window;

    // Everything is built once: the shared connection points at the new file before the catalogue
    // is filled and the window made, and processEvents lets the first show finish painting so no
    // benchmark pays for it.
    Fixture() {
        file = dir.filePath(u"MZCFData.db"_qs);
        db::Connection::shared().setConnectionString(bench::DataGenerator::createDatabase(file));
        bench::DataGenerator::fillCatalogue(file, kCatalogueRows);
        window = std::make_unique<TForm_NewXtwh>();
        Form_NewXtwh = window.get();
        window->show();
        QApplication::processEvents();
    }
    // Adds a second connection named "raw" to the same file on the first call and returns that
    // registered connection afterwards, so the baselines read without the window's own data layer.
    QSqlDatabase raw() {
        if (!QSqlDatabase::contains(u"raw"_qs)) {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"raw"_qs);
            db.setDatabaseName(file);
            db.open();
        }
        return QSqlDatabase::database(u"raw"_qs);
    }
    // Selects the item whose text equals caption exactly, searching every tree level, then runs
    // the window's click handler directly; caption must be in the tree, since constFirst takes the
    // first match.
    void click(const QString& caption) {
        window->TreeView1->setCurrentItem(
            window->TreeView1->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive).constFirst());
        window->TreeView1Click();
    }
    // Makes the drug node current only when Edit52 does not already read MZ_MZYF, so repeated
    // calls skip a reload, then empties the search box so each benchmark starts on the unfiltered
    // catalogue.
    void openDrugs() {
        if (window->Edit52->text() != u"MZ_MZYF"_qs) click(kDrugNode);
        window->Edit51->clear();
        QApplication::processEvents();
    }
    // Each export of one type writes to the same path in the temporary directory, every iteration
    // replacing the last file.
    QString exportFile(const char* extension) const {
        return dir.filePath(u"export."_qs + QLatin1String(extension));
    }
};

// Built on the first call, which comes after main has created the QApplication the window needs.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_OpenDrugNode_Window(benchmark::State& state) {
    Fixture& f = fixture();
    // Clicks the node even when it is already current, so every iteration reloads it;
    // processEvents takes in the painting of the grid.
    for (auto _ : state) {
        f.click(kDrugNode);
        QApplication::processEvents();
        benchmark::DoNotOptimize(f.window->ADO_Xtwh->recordCount());
    }
}
BENCHMARK(BM_OpenDrugNode_Window)->Unit(benchmark::kMillisecond);

void BM_OpenDrugNode_RawQuery(benchmark::State& state) {
    QSqlDatabase db = fixture().raw();
    const QString sql = TForm_NewXtwh::nodeOf(kDrugNode)->sql;
    for (auto _ : state) {
        QSqlQuery query(db);
        // Forward-only, so read rows are not kept for scrolling back; every cell is still copied
        // out, so the baseline pays for reading all values.
        query.setForwardOnly(true);
        query.exec(sql);
        const int columns = query.record().count();
        std::vector<QVariant> values;
        // Room for 20,000 rows times the column count, so growing the vector adds nothing to the
        // figure.
        values.reserve(size_t(kCatalogueRows) * columns);
        while (query.next())
            for (int c = 0; c < columns; ++c) values.push_back(query.value(c));
        benchmark::DoNotOptimize(values.size());
    }
}
BENCHMARK(BM_OpenDrugNode_RawQuery)->Unit(benchmark::kMillisecond);

void searchKeystrokes(benchmark::State& state, bool timeRepaint) {
    Fixture& f = fixture();
    f.openDrugs();
    int i = 0;
    for (auto _ : state) {
        // i++ % 8 walks the eight texts in order; the ninth iteration starts again at "a".
        // recordCount reads the rows left by the filter.
        f.window->Edit51->setText(kTyping[i++ % kTyping.size()]);
        benchmark::DoNotOptimize(f.window->ADO_Xtwh->recordCount());
        // Without timeRepaint the event processing, where the grid repaints, still runs but
        // outside the timing, so the next keystroke never starts with a paint pending.
        if (!timeRepaint) state.PauseTiming();
        QApplication::processEvents();
        if (!timeRepaint) state.ResumeTiming();
    }
    // Leaves the search box empty so later benchmarks see the whole catalogue.
    f.window->Edit51->clear();
}

void BM_SearchKeystroke_Window(benchmark::State& state) {
    searchKeystrokes(state, false);
}
void BM_SearchKeystroke_WindowRepainted(benchmark::State& state) {
    searchKeystrokes(state, true);
}
BENCHMARK(BM_SearchKeystroke_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke_WindowRepainted)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke_PlainLoop(benchmark::State& state) {
    // The five searched columns of every drug, held as texts.
    struct Drug {
        QString code, pinyin, userCode, name, alias;
    };
    std::vector<Drug> drugs;
    {
        QSqlQuery query(fixture().raw());
        // Read once, outside the timing, straight from the table; only the matching is measured.
        query.exec(u"SELECT DM, PYM, ZDYM, YPMC, YPBM FROM MZ_MZYF"_qs);
        while (query.next())
            drugs.push_back({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                             query.value(3).toString(), query.value(4).toString()});
    }
    int i = 0;
    for (auto _ : state) {
        const QString& t = kTyping[i++ % kTyping.size()];
        int kept = 0;
        // A drug counts when its name or alias contains the text, or its code, pinyin or user code
        // starts with it, case ignored; || stops at the first match.
        for (const Drug& d : drugs)
            kept += d.name.contains(t, Qt::CaseInsensitive) || d.code.startsWith(t, Qt::CaseInsensitive) ||
                    d.pinyin.startsWith(t, Qt::CaseInsensitive) ||
                    d.userCode.startsWith(t, Qt::CaseInsensitive) || d.alias.contains(t, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(BM_SearchKeystroke_PlainLoop)->Unit(benchmark::kMillisecond);

void exportAs(benchmark::State& state, TForm_NewXtwh::ExportFormat format, const char* extension) {
    Fixture& f = fixture();
    f.openDrugs();
    for (auto _ : state) f.window->exportTo(f.exportFile(extension), format);
}

void BM_Export_Xls(benchmark::State& state) {
    exportAs(state, TForm_NewXtwh::ExportFormat::Xls, "xls");
}
void BM_Export_Html(benchmark::State& state) {
    exportAs(state, TForm_NewXtwh::ExportFormat::Html, "html");
}
void BM_Export_Rtf(benchmark::State& state) {
    exportAs(state, TForm_NewXtwh::ExportFormat::Rtf, "rtf");
}
void BM_Export_Txt(benchmark::State& state) {
    exportAs(state, TForm_NewXtwh::ExportFormat::Txt, "txt");
}
BENCHMARK(BM_Export_Xls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export_Html)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export_Rtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export_Txt)->Unit(benchmark::kMillisecond);

void BM_Export_RawDump(benchmark::State& state) {
    Fixture& f = fixture();
    f.openDrugs();
    db::DataSet& set = *f.window->ADO_Xtwh;
    for (auto _ : state) {
        QByteArray bytes;
        // Cells come from the data set as openDrugs left it, as its texts, joined by tabs, UTF-8
        // encoded, with CRLF ending each row.
        for (int r = 0; r < set.recordCount(); ++r) {
            for (int c = 0; c < set.fieldCount(); ++c) {
                if (c > 0) bytes += '\t';
                bytes += set.textAt(r, c).toUtf8();
            }
            bytes += "\r\n";
        }
        QFile file(f.exportFile("raw"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
}
BENCHMARK(BM_Export_RawDump)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Runs without a display unless QT_QPA_PLATFORM already names a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    // Each triple pairs a window benchmark with its baseline and the target label shown beside
    // their ratio.
    const int code = bench::RatioReporter::runAll(
        argc, argv,
        {{"BM_OpenDrugNode_Window", "BM_OpenDrugNode_RawQuery", "< 150 ms"},
         {"BM_SearchKeystroke_Window", "BM_SearchKeystroke_PlainLoop", "< 5 ms"},
         {"BM_SearchKeystroke_WindowRepainted", "BM_SearchKeystroke_PlainLoop", "(with the repaint)"},
         {"BM_Export_Xls", "BM_Export_RawDump", "< 2 s"},
         {"BM_Export_Html", "BM_Export_RawDump", "< 2 s"},
         {"BM_Export_Rtf", "BM_Export_RawDump", "< 2 s"},
         {"BM_Export_Txt", "BM_Export_RawDump", "< 2 s"}});
    // The window is deleted here, before the QApplication goes out of scope, since the static
    // fixture itself lasts until after main returns; the global pointer is then cleared so nothing
    // reaches the deleted window.
    fixture().window.reset();
    Form_NewXtwh = nullptr;
    return code;
}
