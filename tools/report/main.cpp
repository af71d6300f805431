// mzcf-report: renders a report template with rows from a CSV file and variables given
// on the command line to PDF, JPEG or a prepared-report file, and checks templates, so a
// clinic can adjust its prescription form without the program.
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

#include "report/CsvReader.h"
#include "report/DefaultTemplates.h"
#include "report/Error.h"
#include "report/Exporter.h"
#include "report/Report.h"
#include "report/SampleData.h"

namespace {

// Columns and variables the print window gives the two prescription forms.
const QStringList kKnownNames = {
    "XH",       "MZID",       "MZCFH", "MZNAME",      "MZSEX",   "MZAGEONE", "MZAGETWO",
    "MZWEIGHT", "MZADDRESS",  "MZTEL", "MZDIAGNOSIS", "MAINFZH", "SUBFZH",   "CFLR",
    "GG",       "YYFS",       "ZXPL",  "YCJL",        "JLDW",    "ZYFS",     "SL",
    "SLDW",     "LSDJ",       "JE",    "YPFL",        "FZBZ",    "MZOFFICE", "MAINDOCTOR",
    "OPERATOR", "CREATEDATE", "CFLR1", "YCJL1",       "JLDW1",   "CFLR2",    "YCJL2",
    "JLDW2",    "CFLR3",      "YCJL3", "JLDW3",       "ZJE",     "YYMC",     "JS",
    "KB",       "YS",         "PAGE#", "TOTALPAGES",  "LINE#",   "DATE",     "TIME"};

// Returns one QTextStream on stdout, created on first use and shared by every later call, so all
// normal output goes through the same buffer.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// Same pattern as out() but on stderr; usage text and error messages go here.
QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// Prints the optional problem line, a blank line, then the full help, and returns exit code 2,
// which marks bad arguments as distinct from the 1 that main returns for a caught report::Error.
int usage(const QCommandLineParser& parser, const QString& problem = {}) {
    if (!problem.isEmpty()) err() << problem << "\n\n";
    err() << parser.helpText();
    return 2;
}

// Loads the template and lays it out once with built-in sample rows and variables, so a template
// that fails to load or prepare shows up here. A report::Error thrown on the way reaches main and
// gives exit code 1.
int check(const QString& path) {
    report::Report report;
    report.loadFromFile(path);
    const report::ReportTemplate& t = report.reportTemplate();
    const report::MemoryRowSource rows = report::SampleData::rowsFor(t.references());
    // The report keeps only the address of rows, so rows must stay alive until prepare() below has
    // run.
    report.setRowSource(&rows);
    report.setVariables(report::SampleData::variables());
    const report::PreparedReport prepared = report.prepare();
    out() << QStringLiteral("模板正确：%1，纸张 %2×%3 毫米，%4 个数据带，样例数据 %5 页\n")
                 .arg(t.name.isEmpty() ? path : t.name)
                 .arg(t.page.size.width())
                 .arg(t.page.size.height())
                 .arg(t.bands.size())
                 .arg(prepared.pageCount());
    // Referenced names missing from kKnownNames are only reported as a hint; check still returns
    // 0.
    QStringList unknown;
    for (const QString& name : t.references())
        if (!kKnownNames.contains(name)) unknown.append(name);
    if (!unknown.isEmpty()) {
        out() << QStringLiteral(
                     "提示：以下名称不是处方打印数据的列或变量，打印时为空（或由 CSV 数据提供）：%1\n")
                     .arg(unknown.join(QStringLiteral("、")));
    }
    return 0;
}

int render(const QCommandLineParser& parser, const QString& path, const QStringList& assignments) {
    QHash<QString, QString> variables;
    for (const QString& assignment : assignments) {
        // Rejects both a missing '=' (-1) and an empty name (0). For "a=b=c" the split is at the
        // first '=', giving name A and value "b=c".
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        if (equals <= 0) return usage(parser, QStringLiteral("变量应写成 名称=值：%1").arg(assignment));
        // Names are upper-cased, so "zje=1" and "ZJE=1" are the same variable; a repeated name
        // keeps the last value because insert replaces.
        variables.insert(assignment.left(equals).toUpper(), assignment.mid(equals + 1));
    }
    report::Report report;
    report.loadFromFile(path);
    report::MemoryRowSource rows;
    // --csv wins over --sample for rows; with neither, rows stays empty and the report gets no
    // data rows.
    if (parser.isSet("csv"))
        rows = report::CsvReader::read(parser.value("csv"));
    else if (parser.isSet("sample"))
        rows = report::SampleData::rowsFor(report.reportTemplate().references());
    report.setRowSource(&rows);
    // Sample variables are used whenever --sample is set, even when --csv supplies the rows.
    const report::VariableCallback sample =
        parser.isSet("sample") ? report::SampleData::variables() : nullptr;
    // The lambda captures the local hash by reference. Lookups are case-insensitive. A
    // command-line value wins over a sample value, and an unknown name yields a null QVariant.
    report.setVariables([&](const QString& name) -> QVariant {
        const auto found = variables.constFind(name.toUpper());
        if (found != variables.cend()) return *found;
        return sample ? sample(name) : QVariant();
    });
    const report::PreparedReport prepared = report.prepare();
    bool wrote = false;
    // --pdf, --jpeg and --rmp can be combined; each requested output is written from the same
    // prepared report.
    if (parser.isSet("pdf")) {
        report::Exporter::toPdf(prepared, parser.value("pdf"));
        out() << QStringLiteral("已写出 %1（%2 页）\n").arg(parser.value("pdf")).arg(prepared.pageCount());
        wrote = true;
    }
    if (parser.isSet("jpeg")) {
        bool ok = false;
        // The dpi option defaults to "150", so it fails only for non-integer text such as "high".
        // It is checked only after any PDF has already been written.
        const int dpi = parser.value("dpi").toInt(&ok);
        if (!ok) return usage(parser, QStringLiteral("分辨率应为整数：%1").arg(parser.value("dpi")));
        // Prints each file name that toJpeg returns, one per page.
        for (const QString& file : report::Exporter::toJpeg(prepared, parser.value("jpeg"), dpi))
            out() << QStringLiteral("已写出 %1\n").arg(file);
        wrote = true;
    }
    if (parser.isSet("rmp")) {
        prepared.save(parser.value("rmp"));
        out() << QStringLiteral("已写出 %1\n").arg(parser.value("rmp"));
        wrote = true;
    }
    // Without any output option the report is still prepared, then usage is shown with exit code
    // 2.
    if (!wrote) return usage(parser, QStringLiteral("请用 --pdf、--jpeg 或 --rmp 指定输出"));
    return 0;
}

int writeDefaults(const QString& dir) {
    // The result of mkpath is not checked; an unusable directory shows up as an open or commit
    // failure below.
    QDir().mkpath(dir);
    for (const QString& name : report::DefaultTemplates::names()) {
        const QString path = QDir(dir).filePath(report::DefaultTemplates::fileName(name));
        // QSaveFile writes to a temporary file and replaces the target only on commit. Files
        // written in earlier iterations stay in place if a later one throws.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(report::DefaultTemplates::content(name)) < 0 ||
            !file.commit())
            throw report::Error(QStringLiteral("无法写入 %1：%2").arg(path, file.errorString()));
        out() << QStringLiteral("已写出 %1\n").arg(path);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Selects the offscreen platform unless the user set one, so rendering runs without a display.
    // It must come before QGuiApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("mzcf-report"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "报表模板工具\n"
        "  mzcf-report check 模板.rmf\n"
        "      检查模板（并用样例数据排版一次）\n"
        "  mzcf-report render 模板.rmf [--csv 数据.csv | --sample] [名称=值 ...] --pdf 输出.pdf\n"
        "      用 CSV 数据（第一行为列名）和变量（如 YYMC=某某医院 ZJE=12.5）生成 PDF、JPEG 或 .rmp\n"
        "  mzcf-report defaults 目录\n"
        "      把两张默认处方模板写到目录中，供修改"));
    parser.addHelpOption();
    parser.addPositionalArgument("command", QStringLiteral("check、render 或 defaults"));
    parser.addPositionalArgument("file", QStringLiteral("模板文件或目录"));
    parser.addOption({"csv", QStringLiteral("数据行所在的 CSV 文件（UTF-8 或 GBK）"), "file"});
    parser.addOption({"sample", QStringLiteral("用内置的样例处方数据")});
    parser.addOption({"pdf", QStringLiteral("写出 PDF 文件"), "file"});
    parser.addOption({"jpeg", QStringLiteral("写出灰度 JPEG，每页一个；%1 代表页码"), "pattern"});
    parser.addOption({"dpi", QStringLiteral("JPEG 的分辨率（默认 150）"), "dpi", "150"});
    parser.addOption({"rmp", QStringLiteral("写出预览报表文件"), "file"});
    // process() handles --help itself and exits on unknown options.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    // Every command needs at least the command word and a file or directory.
    if (args.size() < 2) return usage(parser);
    try {
        const QString command = args.at(0);
        // check and defaults accept exactly one argument; render passes everything after the
        // template path on as name=value assignments.
        if (command == QLatin1String("check") && args.size() == 2) return check(args.at(1));
        if (command == QLatin1String("render")) return render(parser, args.at(1), args.mid(2));
        if (command == QLatin1String("defaults") && args.size() == 2) return writeDefaults(args.at(1));
        return usage(parser, QStringLiteral("未知的命令或多余的参数"));
    } catch (const report::Error& error) {
        err() << error.message() << "\n";
        return 1;
    }
}
