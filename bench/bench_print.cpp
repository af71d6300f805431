// Printing a stored 30-line western prescription from the prescription window: from the
// "打印" drop-down's "中西医处方" until the print window shows its preview (the marks
// written, the template fetched into its local file, the report prepared and shown),
// beside the least the report engine can do for the same page: the template read from a
// file and prepared from the same 30 rows read with one bare query, shown in a preview.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <memory>

#include "db/Base64.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "prescription/TForm_CFLR.h"
#include "printing/TForm_PRINT.h"
#include "report/DefaultTemplates.h"
#include "report/MemoryRowSource.h"
#include "report/Preview.h"
#include "report/Report.h"
#include "support/DataGenerator.h"
#include "support/RatioReporter.h"
#include "ui/Application.h"
#include "ui/Modal.h"

namespace {

constexpr int kLines = 30;
const QString kNumber = QStringLiteral("261103091503");

// One database, the prescription window showing the saved prescription, for the whole run.
struct Fixture {
    QTemporaryDir dir;
    QTemporaryDir root;
    QString file;
    std::unique_ptr<TForm_CFLR> window;

    Fixture() {
        qputenv("MZCF_ROOT", QFile::encodeName(root.path()));
        file = dir.filePath(u"MZCFData.db"_qs);
        db::Connection::shared().setConnectionString(bench::DataGenerator::createDatabase(file));
        fill();
        window = std::make_unique<TForm_CFLR>();
        Form_CFLR = window.get();
        window->show();
        settle();
        // As a save leaves the window: the stored lines, nothing held.
        window->Edit1->setText(u"赵丽"_qs);
        window->Edit14->setText(kNumber);
        window->ADO_CFLR->setSql(u"SELECT * FROM MZ_CFXX where MZCFH='"_qs + kNumber +
                                 u"' ORDER BY MAINFZH,SUBFZH"_qs);
        window->ADO_CFLR->open();
        window->ADO_PatInf->setSql(u"SELECT * FROM MZ_PatBasInf WHERE MZCFH='"_qs + kNumber + u"'"_qs);
        window->ADO_PatInf->open();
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

    // Ten infusion groups of two lines, then ten tablets of their own.
    void fill() {
        QSqlQuery query(raw());
        query.exec(u"INSERT INTO MZ_Register (HisName) VALUES ('某某市第一人民医院')"_qs);
        for (const QString& name : report::DefaultTemplates::names()) {
            query.prepare(u"INSERT INTO MZ_SysFrxPath (XH, FrxName, Frx, Flag) VALUES (?, ?, ?, '1')"_qs);
            query.addBindValue(name == report::DefaultTemplates::westernName() ? u"1"_qs : u"2"_qs);
            query.addBindValue(name);
            query.addBindValue(db::base64Encode(report::DefaultTemplates::content(name)));
            query.exec();
        }
        raw().transaction();
        for (int i = 0; i < kLines; ++i) {
            const bool infusion = i < 20;
            query.prepare(
                u"INSERT INTO MZ_CFXX (MZCFH, MZNAME, MZSEX, MZAGEONE, MZWEIGHT, MZADDRESS, MZTEL, "
                u"MZDIAGNOSIS, "
                "MAINFZH, SUBFZH, CFLR, GG, YYFS, ZXPL, YCJL, JLDW, ZYFS, SL, SLDW, LSDJ, JE, YPFL, FZBZ, "
                "MZOffice, "
                "MainDoctor, Operator, CreateDate) VALUES (?, '赵丽', '女', '32', '55', '解放路88号', "
                "'13700001111', "
                "'社区获得性肺炎', ?, ?, ?, '0.9%*250ml', ?, 'qd', 250, 'ml', 1, 2, '瓶', 3.5, 7, '西药', "
                "'', "
                "'急诊科', '黄磊', '黄磊', '2026-11-03 09:26:44')"_qs);
            query.addBindValue(kNumber);
            query.addBindValue(infusion ? 1 + i / 2 : i);
            query.addBindValue(i + 1);
            query.addBindValue(u"注射液%1号"_qs.arg(i + 1));
            query.addBindValue(infusion ? u"静脉输注"_qs : u"口服"_qs);
            query.exec();
        }
        raw().commit();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// "打印" -> "中西医处方" until the preview is shown; the marks are cleared before each
// print (not timed), so every print writes them again.
void BM_PrintFromMenu_Window(benchmark::State& state) {
    Fixture& f = fixture();
    QSqlDatabase raw = f.raw();
    for (auto _ : state) {
        QSqlQuery(raw).exec(u"UPDATE MZ_CFXX SET FZBZ=''"_qs);
        QElapsedTimer timer;
        double seconds = 0;
        bool shown = false;
        ui::setModalInterceptor([&](QDialog* dialog) {
            dialog->show();
            Fixture::settle();
            seconds = double(timer.nsecsElapsed()) / 1e9;
            shown = static_cast<TForm_PRINT*>(dialog)->RMPreview1->hasReport();
            dialog->close();
            return 0;
        });
        timer.start();
        f.window->N8->trigger();
        ui::setModalInterceptor({});
        state.SetIterationTime(seconds);
        if (!shown) {
            state.SkipWithError("the print window showed no report");
            break;
        }
    }
}
BENCHMARK(BM_PrintFromMenu_Window)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The engine alone: one query for the rows, the template from a file, prepare, preview.
void BM_PrintFromMenu_RawEngine(benchmark::State& state) {
    Fixture& f = fixture();
    const QString templateFile = f.dir.filePath(u"western.rmf"_qs);
    {
        QFile out(templateFile);
        out.open(QIODevice::WriteOnly);
        out.write(report::DefaultTemplates::content(report::DefaultTemplates::westernName()));
    }
    report::Preview preview;
    preview.resize(860, 660);
    preview.show();
    QSqlDatabase raw = f.raw();
    for (auto _ : state) {
        QSqlQuery query(raw);
        query.setForwardOnly(true);
        query.exec(u"SELECT * FROM MZ_CFXX WHERE MZCFH='"_qs + kNumber + u"' ORDER BY MAINFZH,SUBFZH"_qs);
        QStringList columns;
        for (int c = 0; c < query.record().count(); ++c) columns << query.record().fieldName(c);
        report::MemoryRowSource rows(columns);
        while (query.next()) {
            QVariantList values;
            for (int c = 0; c < columns.size(); ++c) values << query.value(c);
            rows.addRow(values);
        }
        report::Report report;
        report.loadFromFile(templateFile);
        report.setRowSource(&rows);
        preview.setReport(report.prepare());
        Fixture::settle();
    }
}
BENCHMARK(BM_PrintFromMenu_RawEngine)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    const int result = bench::RatioReporter::runAll(
        argc, argv,
        {{"BM_PrintFromMenu_Window/min_time:2.000/manual_time", "BM_PrintFromMenu_RawEngine", "< 200 ms"}});
    Form_CFLR = nullptr;
    fixture().window.reset();
    QSqlDatabase::removeDatabase(u"raw"_qs);
    db::Connection::shared().close();
    return result;
}
