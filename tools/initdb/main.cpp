// mzcf-initdb: creates the prescription database with its tables and seed data, either as
// a SQLite file or in an ODBC data source (PostgreSQL or SQL Server); with --fill-pinyin it
// fills the empty pinyin codes of an existing database instead.
//
// Exit codes: 0 done, 1 failed, 2 refused (the database exists) or wrong arguments.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include "DatabaseInitializer.h"
#include "PinyinFiller.h"
#include "DatabaseUpgrader.h"
#include "db/Error.h"
#include "db/Quote.h"
#include "platform/Paths.h"

namespace {

// Exit codes as the usage text lists them: success, failure, and refusal or wrong arguments.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kRefused = 2;

// One named connection, added and removed around each operation so that only one exists at a time.
const QString kConnectionName = QStringLiteral("mzcf-initdb");

// What the command line asked for. file is made absolute; clinic is not filled for --fill-pinyin.
struct Options {
    bool demo = false;
    bool force = false;
    bool fillPinyin = false;
    bool upgrade = false;
    QString file;
    QString dsn;
    QString user;
    QString password;
    QString schemaDir;
    initdb::Clinic clinic;
};

void printOut(const QString& text) {
    QTextStream(stdout) << text << Qt::endl;
}
void printErr(const QString& text) {
    QTextStream(stderr) << text << Qt::endl;
}

QString usage() {
    return QStringLiteral(
        "用法：\n"
        "  mzcf-initdb [--demo] [--force] [诊所选项] [--password 医生密码] 文件\n"
        "      创建 SQLite 数据库文件（WAL 日志模式），建表并写入基础数据。\n"
        "  mzcf-initdb [--demo] [--force] [诊所选项] --dsn 数据源 [--user 用户 --password 密码]\n"
        "      在 ODBC 数据源（PostgreSQL 或 SQL Server）中建表并写入基础数据。\n"
        "  mzcf-initdb --fill-pinyin 文件  或  mzcf-initdb --fill-pinyin --dsn 数据源 [--user 用户 --password 密码]\n"
        "      为已有数据库中拼音码为空的药品、用药方式、执行频率、常用诊断、常用住址、科室、\n"
        "      收费项目和处方模板按名称生成拼音码（已有的拼音码不变）。\n"
        "诊所选项（新诊所的医院名称、第一个科室和能登录的第一位医生）：\n"
        "  --hospital 名称  --department 科室  --doctor 用户名  --doctor-password 密码（- 从标准输入读）\n"
        "      对数据库文件，--password 也是医生的密码。不加 --demo 且未给出医生时，\n"
        "      建立科室“门诊部”和医生“管理员”（密码 123456），以便登录后补充其余资料。\n"
        "选项：\n"
        "  --demo          另外写入演示数据（科室、医生、药品目录、处方等）\n"
        "  --force         覆盖已有的数据库文件，或先删除数据源中已有的本系统数据表\n"
        "  --upgrade       把已有的数据库（文件或 --dsn）升级到当前版本：补建新表、新列和缺少的\n"
        "                  系统参数，不改动已有数据；可重复执行\n"
        "  --schema 目录   建表脚本和基础数据所在的目录（默认为程序目录下的 schema）\n"
        "  --help          显示本说明\n"
        "退出码：0 成功，1 失败，2 拒绝执行或参数错误。");
}

// The clinic to open the database with: the one named, else (without the demonstration
// clinic) the default department and doctor, so that the new database can be logged into.
// Returns -1 to go on, or the exit code to end with.
int clinicOf(const QString& hospital, const QString& department, const QString& doctor,
             const QString& password, Options* options) {
    initdb::Clinic& clinic = options->clinic;
    // All four values are trimmed, so a value of only blanks counts as not given.
    clinic = {hospital.trimmed(), department.trimmed(), doctor.trimmed(), password.trimmed()};
    // A department must come with a doctor; a department given alone is refused.
    if (clinic.doctor.isEmpty() && !clinic.department.isEmpty()) {
        printErr(QStringLiteral("给出 --department 时也请给出 --doctor。"));
        return kRefused;
    }
    // Without a doctor and without demo data, the default department and doctor are used. A
    // password given on the command line replaces the default one, and the hospital name stays as
    // given.
    if (clinic.doctor.isEmpty() && !options->demo) {
        const initdb::Clinic fallback = initdb::DatabaseInitializer::defaultClinic();
        clinic = {clinic.hospital, fallback.department, fallback.doctor,
                  clinic.password.isEmpty() ? fallback.password : clinic.password};
    }
    // A doctor given without a department goes into 门诊部. With --demo and no doctor, the clinic
    // keeps only the hospital name and password.
    if (!clinic.doctor.isEmpty() && clinic.department.isEmpty()) clinic.department = QStringLiteral("门诊部");
    // The login never lists this department, so its doctor could not log in.
    if (clinic.department == u"信息科") {
        printErr(QStringLiteral("科室“信息科”不在登录窗口中列出，请另取科室名称。"));
        return kRefused;
    }
    return -1;
}

// Parses the arguments; returns -1 to go on, or the exit code to end with.
int parseArguments(const QStringList& arguments, Options* options) {
    QCommandLineParser parser;
    // Lets single-dash words such as -demo act as their long options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"help", "h"});
    const QCommandLineOption demo("demo");
    const QCommandLineOption force("force");
    const QCommandLineOption fillPinyin("fill-pinyin");
    const QCommandLineOption upgrade("upgrade");
    const QCommandLineOption dsn("dsn", {}, "name");
    const QCommandLineOption user("user", {}, "user");
    const QCommandLineOption password("password", {}, "password");
    const QCommandLineOption schema("schema", {}, "dir");
    const QCommandLineOption hospital("hospital", {}, "name");
    const QCommandLineOption department("department", {}, "name");
    const QCommandLineOption doctor("doctor", {}, "name");
    const QCommandLineOption doctorPassword("doctor-password", {}, "password");
    parser.addOptions(
        {help, demo, force, fillPinyin, upgrade, dsn, user, password, schema, hospital, department, doctor, doctorPassword});
    // An unknown option or a missing value ends with the error text and the usage, as a refusal.
    if (!parser.parse(arguments)) {
        printErr(parser.errorText() + u'\n' + usage());
        return kRefused;
    }
    if (parser.isSet(help)) {
        printOut(usage());
        return kOk;
    }
    options->demo = parser.isSet(demo);
    options->force = parser.isSet(force);
    options->fillPinyin = parser.isSet(fillPinyin);
    options->upgrade = parser.isSet(upgrade);
    options->dsn = parser.value(dsn);
    options->user = parser.value(user);
    options->password = parser.value(password);
    options->schemaDir = parser.value(schema);
    const QStringList files = parser.positionalArguments();
    // Exactly one target must be given: one file and no --dsn, or --dsn and no file. Both, or
    // neither, is refused.
    const bool toFile = files.size() == 1 && options->dsn.isEmpty();
    const bool toDsn = files.isEmpty() && !options->dsn.isEmpty();
    if (!toFile && !toDsn) {
        printErr(QStringLiteral("请给出一个数据库文件或一个 --dsn 数据源。\n") + usage());
        return kRefused;
    }
    if (toFile && parser.isSet(user)) {
        printErr(QStringLiteral("--user 只用于 --dsn。\n") + usage());
        return kRefused;
    }
    // Made absolute so that the messages and the SQLite driver see the same full path.
    if (toFile) options->file = QFileInfo(files.first()).absoluteFilePath();
    // Pinyin filling creates nothing, so every option that only matters for creation is refused
    // with it. It returns before the clinic is built, so no password is read from the standard
    // input.
    if (options->fillPinyin) {
        for (const QCommandLineOption* creating : {&demo, &force, &schema, &hospital, &department, &doctor,
                                                   &doctorPassword}) {
            if (!parser.isSet(*creating)) continue;
            printErr(QStringLiteral("--fill-pinyin 不能与 --%1 同用。\n").arg(creating->names().first()) + usage());
            return kRefused;
        }
        return -1;
    }
    // A database file has no login of its own: there --password is the doctor's.
    QString doctorsPassword = parser.isSet(doctorPassword) ? parser.value(doctorPassword)
                                                           : (toFile ? options->password : QString());
    // "-" reads it from the first line of the standard input, where no process list shows it.
    if (doctorsPassword == u"-") doctorsPassword = QTextStream(stdin).readLine();
    // clinicOf gives the final answer: -1 to go on, or a refusal.
    return clinicOf(parser.value(hospital), parser.value(department), parser.value(doctor), doctorsPassword,
                    options);
}

// The folder of the scripts: the one given, else the program's (share/mzcf/schema once
// installed, "schema" beside it in a build tree), else the source tree's, for a program run
// from a build tree whose copy is missing. An installed program never reads the source
// tree it was built from: an incomplete installation fails instead of working by chance on
// the build machine.
QString findSchemaDir(const QString& given) {
    // A given folder is used as it is, only made absolute, without checking that it holds the
    // scripts.
    if (!given.isEmpty()) return QFileInfo(given).absoluteFilePath();
    const QString besideProgram = platform::Paths::schemaFolder();
    // sqlite.sql serves as the sign that the folder holds the scripts.
    if (platform::Paths::isInstalled() || QFileInfo::exists(besideProgram + QStringLiteral("/sqlite.sql")))
        return besideProgram;
    // __FILE__ names this source file, so ../../schema is the schema folder two levels above
    // tools/initdb.
    const QString sourceTree =
        QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../../schema"));
    if (QFileInfo::exists(sourceTree + QStringLiteral("/sqlite.sql"))) return QDir::cleanPath(sourceTree);
    // When nothing is found, the program's folder is still returned, so reading a script from it
    // fails and names that path.
    return besideProgram;
}

// The database file and the side files SQLite keeps beside it in WAL and rollback-journal modes;
// files that are not there are ignored.
void removeSqliteFiles(const QString& file) {
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}

void setWalJournal(QSqlDatabase& database) {
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next() ||
        query.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
        throw db::Error(QStringLiteral("无法设置 WAL 日志模式：%1").arg(query.lastError().text()));
}

int upgradeIn(QSqlDatabase& database, initdb::DatabaseInitializer::Backend backend, const QString& schemaDir,
              const QString& target) {
    try {
        // Each change is printed on its own line. On an error nothing from done is printed, since
        // the transaction was rolled back.
        const QStringList done = initdb::DatabaseUpgrader(database, backend, schemaDir).upgrade();
        for (const QString& step : done) printOut(step);
    } catch (const db::Error& e) {
        printErr(QStringLiteral("升级 %1 失败，未做任何修改：\n%2").arg(target, e.message()));
        return kFailed;
    }
    // Also printed after the steps, since the database is then current.
    printOut(QStringLiteral("%1 已是当前版本。").arg(target));
    return kOk;
}

int upgradeSqliteFile(const Options& options, const QString& schemaDir) {
    // Upgrading never creates a file; a missing one is refused.
    if (!QFileInfo(options.file).isFile()) {
        printErr(QStringLiteral("数据库文件不存在：%1").arg(options.file));
        return kRefused;
    }
    int code = kFailed;
    {
        // The handle lives inside this block so that it is gone before removeDatabase, which
        // expects no copy of the connection to remain.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
        database.setDatabaseName(options.file);
        if (database.open())
            code = upgradeIn(database, initdb::DatabaseInitializer::Backend::SQLite, schemaDir, options.file);
        else
            printErr(QStringLiteral("无法打开数据库文件：%1").arg(database.lastError().text()));
        database.close();
    }
    QSqlDatabase::removeDatabase(kConnectionName);
    return code;
}

int createSqliteFile(const Options& options, const QString& schemaDir) {
    // --upgrade with a file is handled here, before the checks that would refuse an existing file.
    if (options.upgrade) return upgradeSqliteFile(options, schemaDir);
    const QFileInfo info(options.file);
    if (info.isDir()) {
        printErr(QStringLiteral("不是数据库文件，而是目录：%1").arg(options.file));
        return kRefused;
    }
    // An existing file is kept unless --force is given.
    if (info.exists() && !options.force) {
        printErr(QStringLiteral("数据库文件已存在：%1\n如要覆盖，请加 --force。").arg(options.file));
        return kRefused;
    }
    if (!info.absoluteDir().exists()) {
        printErr(QStringLiteral("目录不存在：%1").arg(info.absolutePath()));
        return kFailed;
    }
    // Removes any earlier database and its side files before opening, so the new file starts empty
    // even under --force.
    removeSqliteFiles(options.file);
    QString error;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
        database.setDatabaseName(options.file);
        try {
            if (!database.open())
                throw db::Error(QStringLiteral("无法创建数据库文件：%1").arg(database.lastError().text()));
            // WAL is set while the file is still empty, before any table is created.
            setWalJournal(database);
            initdb::DatabaseInitializer(database, initdb::DatabaseInitializer::Backend::SQLite, schemaDir)
                .create(options.demo, options.clinic);
        } catch (const db::Error& e) {
            // The message is kept and acted on only after the connection is closed and removed, so
            // the files are deleted after they are released.
            error = e.message();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(kConnectionName);
    if (!error.isEmpty()) {
        removeSqliteFiles(options.file);  // a half-made database is worse than none
        printErr(QStringLiteral("创建数据库失败：%1\n%2").arg(options.file, error));
        return kFailed;
    }
    printOut(QStringLiteral("已创建数据库：%1").arg(options.file));
    return kOk;
}

QString filledReport(const QList<initdb::PinyinFiller::Filled>& filled) {
    QStringList parts;
    for (const initdb::PinyinFiller::Filled& list : filled)
        parts << QStringLiteral("%1 %2 条").arg(list.list).arg(list.rows);
    return QStringLiteral("已生成拼音码：") + parts.join(QStringLiteral("，"));
}

// Fills the empty codes on an open connection; the exit code.
int fillPinyin(QSqlDatabase& database, const QString& where) {
    try {
        printOut(filledReport(initdb::PinyinFiller(database).fill()));
        return kOk;
    } catch (const db::Error& e) {
        printErr(QStringLiteral("生成 %1 的拼音码失败，未做任何修改：\n%2").arg(where, e.message()));
        return kFailed;
    }
}

// Pinyin filling opens the file as it is; here a missing file counts as a failure.
int fillPinyinInFile(const Options& options) {
    if (!QFileInfo(options.file).isFile()) {
        printErr(QStringLiteral("数据库文件不存在：%1").arg(options.file));
        return kFailed;
    }
    int code = kFailed;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
        database.setDatabaseName(options.file);
        if (database.open()) {
            // Waits up to ten seconds for a lock held by another connection instead of failing at
            // once; its result is not checked.
            QSqlQuery(database).exec(QStringLiteral("PRAGMA busy_timeout=10000"));
            code = fillPinyin(database, options.file);
        } else {
            printErr(QStringLiteral("无法打开数据库文件 %1：%2").arg(options.file, database.lastError().text()));
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(kConnectionName);
    return code;
}

int createInDataSource(QSqlDatabase& database, const Options& options, const QString& schemaDir) {
    // Qt's ODBC driver builds the connection string itself ("DSN=" name ";UID=" user
    // ";PWD=" password), so each part goes in on its own, braced where it needs to be.
    database.setConnectOptions(QStringLiteral("SQL_ATTR_ODBC_VERSION=SQL_OV_ODBC3"));
    // db::odbcValue prepares each part for the connection string that the driver builds.
    database.setDatabaseName(db::odbcValue(options.dsn));
    database.setUserName(db::odbcValue(options.user));
    database.setPassword(db::odbcValue(options.password));
    if (!database.open()) {
        printErr(QStringLiteral("无法连接数据源 %1：%2").arg(options.dsn, database.lastError().text()));
        return kFailed;
    }
    // Pinyin filling runs before the backend check and needs no schema folder.
    if (options.fillPinyin) return fillPinyin(database, options.dsn);
    initdb::DatabaseInitializer::Backend backend;
    if (!initdb::DatabaseInitializer::detectBackend(database, &backend)) {
        printErr(QStringLiteral("数据源 %1 的数据库类型不受支持（只支持 PostgreSQL 和 SQL Server）。")
                     .arg(options.dsn));
        return kFailed;
    }
    if (options.upgrade) return upgradeIn(database, backend, schemaDir, options.dsn);
    initdb::DatabaseInitializer initializer(database, backend, schemaDir);
    // Tables of this system already in the data source; under --force the same list is passed to
    // create as the tables to drop first.
    const QStringList existing = initializer.existingTables();
    if (!existing.isEmpty() && !options.force) {
        printErr(QStringLiteral("数据源 %1 中已有本系统的数据表：%2\n如要删除后重建，请加 --force。")
                     .arg(options.dsn, existing.join(QStringLiteral(", "))));
        return kRefused;
    }
    try {
        // create drops and rebuilds in one transaction, so a failure leaves the existing tables as
        // they were.
        initializer.create(options.demo, options.clinic, existing);
    } catch (const db::Error& e) {
        printErr(QStringLiteral("在数据源 %1 中建表失败，未做任何修改：\n%2").arg(options.dsn, e.message()));
        return kFailed;
    }
    printOut(QStringLiteral("已在数据源 %1 中创建数据表。").arg(options.dsn));
    return kOk;
}

// Owns the ODBC connection for one run and closes and removes it by name when done, as the SQLite
// paths do.
int createInDataSource(const Options& options, const QString& schemaDir) {
    int code = kFailed;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kConnectionName);
        code = createInDataSource(database, options, schemaDir);
        database.close();
    }
    QSqlDatabase::removeDatabase(kConnectionName);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options options;
    // parsed is -1 to go on; 0 for --help and 2 for refused arguments end the program here.
    const int parsed = parseArguments(QCoreApplication::arguments(), &options);
    if (parsed >= 0) return parsed;
    // Pinyin filling in a file needs no schema folder, so it runs before one is looked for.
    if (options.fillPinyin && options.dsn.isEmpty()) return fillPinyinInFile(options);
    const QString schemaDir = findSchemaDir(options.schemaDir);
    // No --dsn means a file, which is created, or upgraded under --upgrade.
    return options.dsn.isEmpty() ? createSqliteFile(options, schemaDir)
                                 : createInDataSource(options, schemaDir);
}
