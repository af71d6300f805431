// mzcf-initdb, run as a program on temporary files: the tables it makes match the
// schema's table and column names, it keeps existing databases unless forced, and its
// seed data is usable (categories, flags, pinyin codes, amounts).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <cmath>
#include <iostream>

#include "db/Schema.h"
#include "platform/PasswordHash.h"
#include "support/TestDatabase.h"

namespace {

using db::schema::allTables;
using db::schema::primaryKeyOf;
using db::schema::TableInfo;

// exitCode stays -1 when the tool crashed or did not finish. In that case err tells which.
struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// The tool is expected next to the test executable.
QString toolPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/mzcf-initdb");
}

QString sourceSchemaDir() {
    // MZCF_SOURCE_DIR is pasted as a string literal, so the path is fixed when the tests are
    // built.
    return QStringLiteral(MZCF_SOURCE_DIR "/schema");
}

// An empty environment leaves QProcess with the test's own environment.
RunResult runTool(const QStringList& arguments, const QProcessEnvironment& env = {}) {
    QProcess process;
    if (!env.isEmpty()) process.setProcessEnvironment(env);
    process.start(toolPath(), arguments);
    RunResult result;
    // Waits up to 120 s. On timeout the process is killed and waited for, and the result carries
    // only the message.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("mzcf-initdb did not finish");
        return result;
    }
    // A crash is reported as -1, never as the exit code of a crashed process.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// A named Qt SQL connection that is removed again when the test is done with it.
class Db {
public:
    // Each Db registers its own connection under a fresh UUID, so several can be open at once in
    // Qt's connection registry.
    explicit Db(const QString& driver) : m_name(QUuid::createUuid().toString()) {
        QSqlDatabase::addDatabase(driver, m_name);
    }
    // The connection is closed, then removed. Any QSqlQuery built on handle() must be gone by
    // then.
    ~Db() {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // A failed open is recorded as a test failure, but the Db is still returned, so later queries
    // fail through rows().
    static std::unique_ptr<Db> sqlite(const QString& file) {
        auto d = std::make_unique<Db>(QStringLiteral("QSQLITE"));
        d->handle().setDatabaseName(file);
        EXPECT_TRUE(d->handle().open()) << d->handle().lastError().text().toStdString();
        return d;
    }
    // false means the connection is only looked up, never opened here.
    QSqlDatabase handle() const { return QSqlDatabase::database(m_name, false); }

    // All rows of `sql`, each a list of its values.
    QList<QVariantList> rows(const QString& sql) const {
        QSqlQuery q(handle());
        // Forward-only, because each result is read once from start to end.
        q.setForwardOnly(true);
        QList<QVariantList> out;
        // A failing statement adds a test failure and yields no rows, so scalar and column then
        // see nothing.
        if (!q.exec(sql)) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return out;
        }
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
            out << row;
        }
        return out;
    }
    QVariant scalar(const QString& sql) const {
        const auto r = rows(sql);
        // With no rows, or an empty row, the result is a null QVariant, which reads as 0 through
        // toInt and as "" through toString.
        return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
    }
    QStringList column(const QString& sql) const {
        QStringList out;
        for (const QVariantList& row : rows(sql)) out << row.value(0).toString();
        return out;
    }

private:
    QString m_name;
};

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that is missing or unreadable reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // ASSERT_TRUE returns only from writeFile, and the calling test goes on after the failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// A copy of the scripts folder that a test may change.
QString copySchema(const QTemporaryDir& dir) {
    // Only plain files are copied, so subfolders of the scripts folder are not carried over.
    const QString target = dir.filePath(QStringLiteral("schema"));
    QDir().mkpath(target);
    for (const QString& name : QDir(sourceSchemaDir()).entryList(QDir::Files))
        QFile::copy(sourceSchemaDir() + u'/' + name, target + u'/' + name);
    return target;
}

bool isHan(QChar c) {
    // The CJK Unified Ideographs block, U+4E00 to U+9FFF. Characters outside it count as non-Han.
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
}

// What a pinyin code must look like for `name`: one upper-case letter per Chinese
// character ('?' here), Latin letters upper-cased and digits as they are, nothing else.
QString pinyinPattern(const QString& name) {
    QString pattern;
    for (QChar c : name) {
        if (isHan(c))
            pattern += u'?';
        else if (c.unicode() < 128 && c.isLetterOrNumber())
            pattern += c.toUpper();
    }
    return pattern;
}

bool pinyinFits(const QString& name, const QString& code) {
    const QString pattern = pinyinPattern(name);
    // A name that yields an empty pattern never fits, and neither does a code of a different
    // length.
    if (pattern.isEmpty() || code.size() != pattern.size()) return false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        // A '?' position takes any upper-case Latin letter. Any other position needs exactly the
        // pattern's character.
        if (pattern.at(i) == u'?' ? !(c >= u'A' && c <= u'Z') : c != pattern.at(i)) return false;
    }
    return true;
}


// The lists whose rows carry a pinyin code made from a name: table, name column, code column.
struct CodedList {
    const char* table;
    const char* name;
    const char* code;
};
// Seven lists in all. The charges table uses Chinese column names.
const CodedList kCodedLists[] = {
    {"MZ_MZYF", "YPMC", "PYM"},           {"MZ_YYFS", "YYFS", "PYM"},   {"MZ_ZXPL", "ZXPL", "PYM"},
    {"MZ_MZCYZD", "MZZD", "PYM"},         {"MZ_DZDM", "DZ", "PYM"},     {"MZ_MedOffice", "MedOffice", "PYM"},
    {"MZ_SFXM", "收费项目", "拼音码"},
};

// Every coded row as "table|name|code", in a fixed order.
QStringList codedRows(const Db& db) {
    QStringList out;
    for (const CodedList& list : kCodedLists)
        for (const QVariantList& row : db.rows(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                                                   .arg(QString::fromUtf8(list.name), QString::fromUtf8(list.code),
                                                        QString::fromUtf8(list.table))))
            out << QString::fromUtf8(list.table) + u'|' + row[0].toString() + u'|' + row[1].toString();
    return out;
}

// `empty` is spliced in as SQL text, for example NULL for SQLite or '' on the server, and sets
// every code column of every list.
void blankCodes(const Db& db, const QString& empty) {
    for (const CodedList& list : kCodedLists)
        EXPECT_TRUE(QSqlQuery(db.handle())
                        .exec(QStringLiteral("UPDATE %1 SET %2 = %3")
                                  .arg(QString::fromUtf8(list.table), QString::fromUtf8(list.code), empty)));
}

// How many of the hand-checked codes the regenerated ones match; every disagreement is
// printed, to mend the seed or the table of readings.
double agreement(const QStringList& handChecked, const QStringList& regenerated) {
    // The lists must be the same length. Only the common prefix is compared.
    EXPECT_EQ(handChecked.size(), regenerated.size());
    int same = 0;
    for (qsizetype i = 0; i < qMin(handChecked.size(), regenerated.size()); ++i) {
        if (handChecked[i] == regenerated[i])
            ++same;
        else
            std::cout << "  seed " << handChecked[i].toStdString() << "  made " << regenerated[i].toStdString()
                      << '\n';
    }
    // An empty hand-checked list counts as 0 agreement, below any threshold the tests use.
    const double share = handChecked.isEmpty() ? 0 : double(same) / double(handChecked.size());
    std::cout << "  pinyin codes made as the seeds have them: " << same << " of " << handChecked.size() << " ("
              << share * 100 << " %)\n";
    return share;
}

class InitDbTest : public ::testing::Test {
protected:
    // Every test in this fixture runs the built tool, so a missing binary stops each one at SetUp.
    void SetUp() override { ASSERT_TRUE(QFileInfo::exists(toolPath())) << toolPath().toStdString(); }

    // The file lives in the fixture's temporary folder and is removed with it.
    QString dbFile(const QString& name = QStringLiteral("MZCFData.db")) const { return m_dir.filePath(name); }

    // Creates a database (with the demonstration data when `demo`) and opens it.
    std::unique_ptr<Db> createDatabase(bool demo, const QString& file) {
        QStringList args;
        if (demo) args << QStringLiteral("--demo");
        // The database file must come after the options.
        args << file;
        const RunResult r = runTool(args);
        // A failed run is recorded, and the file is still opened so the test can report further.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return Db::sqlite(file);
    }

    QTemporaryDir m_dir;
};

// --- The schema ---

TEST_F(InitDbTest, TablesAndColumnsMatchTheSchemaNames) {
    auto db = createDatabase(false, dbFile());
    // The only declared column types the SQLite schema may use.
    const QSet<QString> allowedTypes = {"TEXT", "INTEGER", "REAL", "BOOLEAN", "DATETIME"};
    QSet<QString> expectedTables;
    for (const TableInfo& table : allTables()) {
        expectedTables << table.name;
        QStringList columns;
        QString keyColumn;
        for (const QVariantList& row : db->rows(QStringLiteral("PRAGMA table_info(%1)").arg(table.name))) {
            columns << row[1].toString();
            EXPECT_TRUE(allowedTypes.contains(row[2].toString()))
                << table.name.toStdString() << "." << row[1].toString().toStdString() << " is "
                << row[2].toString().toStdString();
            // Only the last key column found is kept, which is enough for the single-column keys
            // primaryKeyOf names.
            if (row[5].toInt() != 0) keyColumn = row[1].toString();
        }
        // The column names must match the schema's list in order, not only as a set.
        EXPECT_EQ(columns, table.columns) << table.name.toStdString();
        EXPECT_EQ(keyColumn, primaryKeyOf(table.name)) << table.name.toStdString();
    }
    QSet<QString> actualTables;
    // sqlite_sequence is created by SQLite itself for AUTOINCREMENT, so it is not a schema table.
    for (const QString& name :
         db->column("SELECT name FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence'"))
        actualTables << name;
    EXPECT_EQ(actualTables, expectedTables);
}

TEST_F(InitDbTest, ColumnsCarryTheTypesTheWindowsUse) {
    auto db = createDatabase(false, dbFile());
    const struct {
        const char* table;
        const char* column;
        const char* type;
    } cases[] = {
        {"MZ_CFXX", "YCJL", "REAL"},           {"MZ_CFXX", "JE", "REAL"},
        {"MZ_CFXX", "MAINFZH", "INTEGER"},     {"MZ_CFXX", "SUBFZH", "INTEGER"},
        {"MZ_CFXX", "CreateDate", "DATETIME"}, {"MZ_CFXX", "MZWEIGHT", "TEXT"},
        {"MZ_PatBasInf", "SUMJE", "REAL"},     {"MZ_CFXX_PRN", "YCJL1", "TEXT"},
        {"MZ_CFMB", "SELFLAG", "BOOLEAN"},     {"MZ_CFMB", "ZYFS", "REAL"},
        {"MZ_MZYF", "GRDJ", "REAL"},           {"MZ_SFXM", "单价", "REAL"},
        {"MZ_User", "MaxNumber", "INTEGER"},   {"MZ_User", "PassWord", "TEXT"},
        {"MZ_SysFrxPath", "XH", "TEXT"},       {"MZ_SysFrxPath", "UpdateDate", "DATETIME"},
    };
    for (const auto& c : cases) {
        const QString type =
            db->scalar(QStringLiteral("SELECT type FROM pragma_table_info('%1') WHERE name='%2'")
                           .arg(QString::fromUtf8(c.table), QString::fromUtf8(c.column)))
                .toString();
        EXPECT_EQ(type, QString::fromUtf8(c.type)) << c.table << "." << c.column;
    }
}

TEST_F(InitDbTest, LargeTablesHaveIndexesAndTheFileUsesWal) {
    auto db = createDatabase(false, dbFile());
    const std::pair<const char*, const char*> indexed[] = {{"MZ_CFXX", "MZCFH"},
                                                           {"MZ_CFXX", "CreateDate"},
                                                           {"MZ_CFXX", "MZNAME"},
                                                           {"MZ_PatBasInf", "MZCFH"},
                                                           {"MZ_CFMB", "MBBH"}};
    for (const auto& [table, column] : indexed) {
        QStringList indexedColumns;
        // Gathers the columns of every index on the table, so a column inside a multi-column index
        // also counts.
        for (const QString& index :
             db->column(QStringLiteral("SELECT name FROM pragma_index_list('%1')").arg(table)))
            indexedColumns << db->column(
                QStringLiteral("SELECT name FROM pragma_index_info('%1')").arg(index));
        EXPECT_TRUE(indexedColumns.contains(QString::fromUtf8(column))) << table << "." << column;
    }
    // The WAL journal mode is stored in the file, so a fresh connection still reports it.
    EXPECT_EQ(db->scalar("PRAGMA journal_mode").toString(), "wal");
}

// primaryKeyOf matches table names without regard to case. An unknown or empty name gives an empty
// key.
TEST(SchemaNames, PrimaryKeyOfIgnoresLetterCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"MZ_CFXX", "XH"},
        {"mz_cfxx", "XH"},
        {"MZ_CFXX_PRN", "XH"},
        {"MZ_CFMB", "MBXH"},
        {"MZ_System", "xh"},
        {"MZ_SYSTEM", "xh"},
        {"MZ_SysFrxPath", "RID"},
        {"mz_user", "RID"},
        {"MZ_BZ", "RID"},
        {"MZ_NOSUCH", ""},
        {"", ""},
    };
    for (const auto& [table, key] : cases)
        EXPECT_EQ(primaryKeyOf(QString::fromUtf8(table)), QString::fromUtf8(key)) << table;
    ASSERT_NE(db::schema::findTable("mz_cfmb"), nullptr);
    EXPECT_EQ(db::schema::findTable("mz_cfmb")->name, "MZ_CFMB");
}

// --- Refusing and forcing ---

TEST_F(InitDbTest, KeepsAnExistingFileUnlessForced) {
    const QString file = dbFile();
    // A file that is not a database still counts as existing.
    writeFile(file, "not a database");
    RunResult r = runTool({file});
    // Exit code 2 is a refusal. The message names the file and leaves its bytes untouched.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(file)) << r.err.toStdString();
    EXPECT_EQ(readFile(file), QByteArray("not a database"));

    r = runTool({QStringLiteral("--force"), file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(file)) << r.out.toStdString();
    auto db = Db::sqlite(file);
    // The forced run leaves a fresh database holding its two default forms.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MZ_SysFrxPath").toInt(), 2);
}

TEST_F(InitDbTest, SecondRunLeavesTheDatabaseAlone) {
    const QString file = dbFile();
    {
        auto db = createDatabase(false, file);
        // A change made after the first run must survive the refused second run.
        QSqlQuery(db->handle()).exec("UPDATE MZ_Register SET HisName='本院'");
    }
    // The second run is refused even with --demo, and MZ_MZYF stays empty, so no demo seed was
    // loaded.
    EXPECT_EQ(runTool({QStringLiteral("--demo"), file}).exitCode, 2);
    auto db = Db::sqlite(file);
    EXPECT_EQ(db->scalar("SELECT HisName FROM MZ_Register").toString(), "本院");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MZ_MZYF").toInt(), 0);
}

TEST_F(InitDbTest, ForceReplacesADatabaseWithAFreshOne) {
    const QString file = dbFile();
    {
        auto db = createDatabase(true, file);
        ASSERT_GT(db->scalar("SELECT COUNT(*) FROM MZ_MZYF").toInt(), 0);
    }
    // --force rebuilds without --demo, so the demo drugs are gone.
    ASSERT_EQ(runTool({QStringLiteral("--force"), file}).exitCode, 0);
    auto db = Db::sqlite(file);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MZ_MZYF").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MZ_User").toInt(), 2);  // Manager and the first doctor
}

TEST_F(InitDbTest, ArgumentsItCannotUseAreRefused) {
    const QString file = dbFile();
    // No file, two files, a server option alongside a file, an unknown option, and --dsn without
    // its value. Each must end in usage and exit code 2.
    const QList<QStringList> cases = {
        {},
        {file, dbFile("second.db")},
        {QStringLiteral("--dsn"), QStringLiteral("x"), file},
        {QStringLiteral("--user"), QStringLiteral("u"), file},
        {QStringLiteral("--no-such-option"), file},
        {QStringLiteral("--dsn")},
    };
    for (const QStringList& args : cases) {
        const RunResult r = runTool(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("mzcf-initdb")) << "usage expected for " << args.join(' ').toStdString();
    }
    // None of the refused runs may create the file.
    EXPECT_FALSE(QFileInfo::exists(file));
    const RunResult help = runTool({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // --help is not a refusal: exit code 0, with the usage printed to standard output.
    EXPECT_TRUE(help.out.contains("--demo"));
}

TEST_F(InitDbTest, AFolderIsNotOverwrittenEvenWhenForced) {
    const QString folder = m_dir.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A folder is refused even with --force and stays a folder.
    EXPECT_EQ(runTool({QStringLiteral("--force"), folder}).exitCode, 2);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// --- Failures ---

TEST_F(InitDbTest, AFailingStatementIsNamedAndNoFileIsLeft) {
    const QString schema = copySchema(m_dir);
    const QString seed = schema + "/seed-reference.sql";
    const QByteArray original = readFile(seed);
    // If the seed has N newlines, the appended "\n" adds an empty line N + 1 and the INSERT lands
    // on line N + 2, whether or not the seed ends with a newline.
    const int badLine = static_cast<int>(original.count('\n')) + 2;
    writeFile(seed, original + "\nINSERT INTO MZ_NOSUCH (DM) VALUES ('01');\n");
    const QString file = dbFile();
    const RunResult r = runTool({QStringLiteral("--schema"), schema, file});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(seed)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("第 %1 行").arg(badLine))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("MZ_NOSUCH")) << r.err.toStdString();
    // The failed run leaves no database file, and no WAL or shared-memory companion either.
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(file + QString::fromLatin1(suffix))) << suffix;
}

TEST_F(InitDbTest, LiteralsMayHoldSemicolonsDashesAndQuotes) {
    const QString schema = copySchema(m_dir);
    const QString seed = schema + "/seed-reference.sql";
    // The first literal holds a semicolon, a double dash, doubled quotes and a newline, and is
    // followed by a comment with a semicolon and a lone quote. The second statement shows the
    // splitter went on at the right place.
    writeFile(seed, readFile(seed) +
                        "UPDATE MZ_Register SET HisName='第一;医院 -- ''东院''\n分部'; -- note; with 'quote\n"
                        "UPDATE MZ_Register SET HisName=HisName || '!';\n");
    const RunResult r = runTool({QStringLiteral("--schema"), schema, dbFile()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    auto db = Db::sqlite(dbFile());
    // The doubled quotes come back single, and the appended '!' shows the second statement ran
    // after the first.
    EXPECT_EQ(db->scalar("SELECT HisName FROM MZ_Register").toString(), "第一;医院 -- '东院'\n分部!");
}

TEST_F(InitDbTest, StoresReportTemplatesFoundBesideTheScripts) {
    const QString schema = copySchema(m_dir);
    QByteArray report;
    // 300 bytes that run through every byte value, so the base64 round trip is tested on all of
    // them.
    for (int i = 0; i < 300; ++i) report.append(char(i % 256));
    QDir(schema).mkpath("reports");
    writeFile(schema + "/reports/门诊中西药处方.rmf", report);
    ASSERT_EQ(runTool({QStringLiteral("--schema"), schema, dbFile()}).exitCode, 0);
    auto db = Db::sqlite(dbFile());
    const QString stored = db->scalar("SELECT Frx FROM MZ_SysFrxPath WHERE XH='1'").toString();
    // 300 bytes encode to 400 base64 characters, stored as lines of 76 split by CRLF: five full
    // lines (380) and a last one of 20.
    const QStringList lines = stored.split("\r\n");
    ASSERT_GT(lines.size(), 1);
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].size() == 76, i + 1 < lines.size()) << "line " << i;
    EXPECT_EQ(QByteArray::fromBase64(stored.toLatin1()), report);
    // Form 2 has no report file beside the scripts, so its stored text is empty.
    EXPECT_EQ(db->scalar("SELECT Frx FROM MZ_SysFrxPath WHERE XH='2'").toString(), "");
}

TEST_F(InitDbTest, ANewDatabaseCarriesTheTwoDefaultPrescriptionForms) {
    ASSERT_EQ(runTool({dbFile()}).exitCode, 0);
    auto db = Db::sqlite(dbFile());
    for (const char* xh : {"1", "2"}) {
        const QByteArray form =
            QByteArray::fromBase64(db->scalar(QStringLiteral("SELECT Frx FROM MZ_SysFrxPath WHERE XH='%1'").arg(xh))
                                       .toString()
                                       .toLatin1());
        // Both default forms decode to report markup containing "<report".
        EXPECT_TRUE(form.contains("<report")) << "form " << xh;
    }
}

// --- Upgrading an older database ---

// A database made by the scripts before the audit trail and the hashed passwords, with data
// in it: the upgrade adds what is missing and keeps every row; a second run changes nothing.
TEST_F(InitDbTest, UpgradeBringsAnOlderDatabaseUpToDateAndCanRunAgain) {
    {
        auto old = Db::sqlite(dbFile());
        const QStringList statements =
            test::scriptStatements(QStringLiteral(MZCF_SOURCE_DIR "/tests/tools/data/sqlite-before-audit.sql"));
        // More than 20 statements shows the old script was found and split, not read as empty.
        ASSERT_GT(statements.size(), 20);
        for (const QString& sql : statements) {
            QSqlQuery q(old->handle());
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << q.lastError().text().toStdString();
        }
        QSqlQuery q(old->handle());
        for (const char* sql :
             {"INSERT INTO MZ_User (UserId, UserName, MedOffice, DocNurseType, UseFlag, PassWord) "
              "VALUES ('1', '张伟', '内科', '医生', '启用', '123')",
              "INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('处方打印份数', '3', '本院')",
              "INSERT INTO MZ_CFXX (MZCFH, MZNAME, CFLR) VALUES ('240305100000', '王五', '阿莫西林')"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << q.lastError().text().toStdString();
        // The audit table must be absent before the upgrade.
        ASSERT_FALSE(q.exec(QStringLiteral("SELECT 1 FROM MZ_CZRZ")));
    }
    // Each snapshot opens a new connection and renders every row of the four tables as text,
    // ordered by the first column, so two snapshots compare exactly.
    const auto snapshot = [this] {
        auto db = Db::sqlite(dbFile());
        QStringList rows;
        for (const char* table : {"MZ_User", "MZ_CFXX", "MZ_System", "MZ_CZRZ"})
            for (const QVariantList& row : db->rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table))) {
                QStringList values;
                for (const QVariant& value : row) values << value.toString();
                rows << QString::fromLatin1(table) + u':' + values.join(u'|');
            }
        return rows;
    };

    RunResult r = runTool({"--upgrade", dbFile()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The upgrade reports the table it added.
    EXPECT_TRUE(r.out.contains("MZ_CZRZ")) << r.out.toStdString();
    const QStringList upgraded = snapshot();
    {
        auto db = Db::sqlite(dbFile());
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MZ_CZRZ").toInt(), 0);
        QStringList columns;
        for (const QVariantList& row : db->rows("SELECT name FROM pragma_table_info('MZ_CZRZ')")) columns << row[0].toString();
        // The added audit table has the schema's columns in the schema's order.
        EXPECT_EQ(columns, db::schema::findTable("MZ_CZRZ")->columns);
        // The parameters the program reads, each once; a value already set stays.
        for (const char* type : {"维护人员", "处方打印患者姓名", "处方打印份数"})
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM MZ_System WHERE Type='%1'").arg(type)).toInt(), 1)
                << type;
        // A parameter already set keeps its value.
        EXPECT_EQ(db->scalar("SELECT Parameter FROM MZ_System WHERE Type='处方打印份数'").toString(), "3");
        // A missing parameter is added with an empty value.
        EXPECT_EQ(db->scalar("SELECT Parameter FROM MZ_System WHERE Type='维护人员'").toString(), "");
        // Data is left as it is: a plain password is rewritten by the login, not here.
        EXPECT_EQ(db->scalar("SELECT PassWord FROM MZ_User WHERE UserName='张伟'").toString(), "123");
        EXPECT_EQ(db->scalar("SELECT CFLR FROM MZ_CFXX WHERE MZCFH='240305100000'").toString(), "阿莫西林");
    }

    r = runTool({"--upgrade", dbFile()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The second upgrade finds nothing to do and leaves every row as it was.
    EXPECT_EQ(snapshot(), upgraded);

    // A current database is current already; a missing file is refused.
    EXPECT_EQ(runTool({"--upgrade", dbFile("missing.db")}).exitCode, 2);
    // The refused upgrade does not create the missing file.
    EXPECT_FALSE(QFileInfo::exists(dbFile("missing.db")));
}

// --- Seed data ---

// An empty clinic can be logged into: besides Manager it has a department the login lists
// and a doctor of it.
TEST_F(InitDbTest, AnEmptyClinicHasTheAdministratorAndTheDictionaries) {
    auto db = createDatabase(false, dbFile());
    // The empty clinic has exactly two users: the system account and a doctor of the outpatient
    // department.
    EXPECT_EQ(db->rows("SELECT UserName, DocNurseType, UseFlag, MedOffice FROM MZ_User"),
              (QList<QVariantList>{{"Manager", "系统", "启用", "信息科"}, {"管理员", "医生", "启用", "门诊部"}}));
    // Passwords are kept as salted digests only.
    const QStringList passwords = db->column("SELECT PassWord FROM MZ_User");
    ASSERT_EQ(passwords.size(), 2);
    for (const QString& stored : passwords) EXPECT_TRUE(platform::PasswordHash::isHashed(stored)) << stored.toStdString();
    // The system account's password is empty, and the doctor's is 123456, checked through verify,
    // not by comparing text.
    EXPECT_TRUE(platform::PasswordHash::verify(passwords[0], ""));
    EXPECT_TRUE(platform::PasswordHash::verify(passwords[1], "123456"));
    // The digest does not contain the plain password.
    EXPECT_FALSE(passwords[1].contains("123456"));
    EXPECT_EQ(db->rows("SELECT MedOffice, UseFlag FROM MZ_MedOffice"),
              (QList<QVariantList>{{"信息科", "启用"}, {"门诊部", "启用"}}));
    EXPECT_EQ(db->column("SELECT HisName FROM MZ_Register"), QStringList{"未注册医院"});
    EXPECT_EQ(db->rows("SELECT XH, FrxName, UpdateFlag, Flag FROM MZ_SysFrxPath ORDER BY XH"),
              (QList<QVariantList>{{"1", "门诊中西药处方", "否", "1"}, {"2", "门诊中草药处方", "否", "1"}}));
    for (const char* table : {"MZ_BZ", "MZ_DW", "MZ_JLDW", "MZ_YBLX", "MZ_HLLX", "MZ_JX", "MZ_YPDL",
                              "MZ_XMDL", "MZ_YYFS", "MZ_ZXPL", "MZ_System"})
        EXPECT_GT(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 3) << table;
    const QStringList routes = db->column("SELECT YYFS FROM MZ_YYFS");
    for (const char* word :
         {"口服", "静脉滴注", "肌肉注射", "皮下注射", "静脉注射", "雾化吸入", "外用", "含服", "煎服"})
        EXPECT_TRUE(routes.contains(QString::fromUtf8(word))) << word;
    const QStringList frequencies = db->column("SELECT ZXPL FROM MZ_ZXPL");
    for (const char* word : {"qd", "bid", "tid", "qid", "q8h", "q12h", "qn", "prn", "st", "每日一次"})
        EXPECT_TRUE(frequencies.contains(QString::fromUtf8(word))) << word;
    // The empty clinic holds no drugs, prescriptions, patients, templates or print lines.
    for (const char* table : {"MZ_MZYF", "MZ_CFXX", "MZ_PatBasInf", "MZ_CFMB", "MZ_CFXX_PRN"})
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0) << table;
}

TEST_F(InitDbTest, DemoCatalogueCoversAllThreeCategories) {
    auto db = createDatabase(true, dbFile());
    EXPECT_GE(db->scalar("SELECT COUNT(*) FROM MZ_MZYF").toInt(), 150);
    QMap<QString, int> perCategory;
    for (const QVariantList& row : db->rows("SELECT YPFL, COUNT(*) FROM MZ_MZYF GROUP BY YPFL"))
        perCategory[row[0].toString()] = row[1].toInt();
    // QMap keys come sorted, so this demands exactly these three categories.
    EXPECT_EQ(perCategory.keys(), (QStringList{"中成药", "中草药", "西药"}));
    // Each category has at least 30 drugs.
    for (int count : perCategory) EXPECT_GE(count, 30);
    // No drug code occurs twice.
    EXPECT_EQ(
        db->scalar("SELECT COUNT(*) FROM (SELECT DM FROM MZ_MZYF GROUP BY DM HAVING COUNT(*) > 1)").toInt(),
        0);
    // Herbs are measured and sold in 克.
    EXPECT_EQ(
        db->scalar("SELECT COUNT(*) FROM MZ_MZYF WHERE YPFL='中草药' AND (JLDW<>'克' OR LSDW<>'克')").toInt(),
        0);
    // Both prices must be positive, with GRDJ not above LSDJ.
    EXPECT_EQ(
        db->scalar("SELECT COUNT(*) FROM MZ_MZYF WHERE NOT (LSDJ > 0 AND GRDJ > 0 AND GRDJ <= LSDJ)").toInt(),
        0);
    // COALESCE counts NULL as blank, so a missing spec or unit is caught as well as a blank one.
    EXPECT_EQ(
        db->scalar("SELECT COUNT(*) FROM MZ_MZYF WHERE TRIM(COALESCE(GG,''))='' OR TRIM(COALESCE(JLDW,''))=''"
                   " OR TRIM(COALESCE(LSDW,''))=''")
            .toInt(),
        0);
}

TEST_F(InitDbTest, DemoClinicHasUsersForEveryLoginCase) {
    auto db = createDatabase(true, dbFile());
    const QStringList offices = db->column("SELECT MedOffice FROM MZ_MedOffice");
    EXPECT_TRUE(offices.contains("信息科"));
    // At least one department is inactive, and every department is either active or inactive.
    EXPECT_GE(db->scalar("SELECT COUNT(*) FROM MZ_MedOffice WHERE UseFlag='停用'").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MZ_MedOffice WHERE UseFlag NOT IN ('启用','停用')").toInt(),
              0);
    // Doctors who can log in: active, in an active department other than 信息科.
    EXPECT_GE(db->scalar("SELECT COUNT(*) FROM MZ_User u JOIN MZ_MedOffice m ON m.MedOffice=u.MedOffice"
                         " WHERE u.DocNurseType='医生' AND u.UseFlag='启用' AND m.UseFlag='启用'"
                         " AND m.MedOffice<>'信息科'")
                  .toInt(),
              5);
    // Every password is a salted digest; two doctors log in with an empty password box (one
    // seeded empty, one with none at all), and two seeded with the same password keep
    // different digests.
    int emptyPasswords = 0;
    for (const QVariantList& row : db->rows("SELECT UserName, PassWord FROM MZ_User WHERE DocNurseType='医生'")) {
        const QString stored = row[1].toString();
        EXPECT_TRUE(platform::PasswordHash::isHashed(stored)) << (row[0].toString() + " " + stored).toStdString();
        if (platform::PasswordHash::verify(stored, "")) ++emptyPasswords;
    }
    // Exactly two doctors verify against an empty password.
    EXPECT_EQ(emptyPasswords, 2);
    const QString zhang = db->scalar("SELECT PassWord FROM MZ_User WHERE UserName='张伟'").toString();
    const QString wang = db->scalar("SELECT PassWord FROM MZ_User WHERE UserName='王强'").toString();
    EXPECT_TRUE(platform::PasswordHash::verify(zhang, "123"));
    EXPECT_TRUE(platform::PasswordHash::verify(wang, "123"));
    // The two doctors seeded with the same password verify against it, yet their stored digests
    // differ.
    EXPECT_NE(zhang, wang);
    EXPECT_GE(db->scalar("SELECT COUNT(*) FROM MZ_User WHERE DocNurseType='医生' AND UseFlag='停用'").toInt(),
              1);
    EXPECT_GE(db->scalar("SELECT COUNT(*) FROM MZ_User WHERE DocNurseType='护士'").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MZ_User WHERE UserName='Manager'").toInt(), 1);
    // Every user type is one of the six the login knows.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MZ_User WHERE DocNurseType NOT IN "
                         "('医生','护士','系统','门诊','查询','质控')")
                  .toInt(),
              0);
    const QString hospital = db->scalar("SELECT HisName FROM MZ_Register").toString();
    EXPECT_FALSE(hospital.isEmpty());
    // The demo clinic is registered under its own hospital name, not the default one.
    EXPECT_NE(hospital, "未注册医院");
}

TEST_F(InitDbTest, PinyinCodesFitTheNames) {
    auto db = createDatabase(true, dbFile());
    const std::pair<const char*, const char*> lists[] = {
        {"MZ_MZYF", "SELECT YPMC, PYM FROM MZ_MZYF"},
        {"MZ_YYFS", "SELECT YYFS, PYM FROM MZ_YYFS"},
        {"MZ_ZXPL", "SELECT ZXPL, PYM FROM MZ_ZXPL"},
        {"MZ_MZCYZD", "SELECT MZZD, PYM FROM MZ_MZCYZD"},
        {"MZ_DZDM", "SELECT DZ, PYM FROM MZ_DZDM"},
        {"MZ_MedOffice", "SELECT MedOffice, PYM FROM MZ_MedOffice"},
        {"MZ_SFXM", "SELECT 收费项目, 拼音码 FROM MZ_SFXM"},
    };
    QMap<QString, QString> codes;
    for (const auto& [table, sql] : lists) {
        const QList<QVariantList> rows = db->rows(QString::fromUtf8(sql));
        // Every list must hold rows in the demo clinic, so no list passes by being empty.
        EXPECT_FALSE(rows.isEmpty()) << table;
        for (const QVariantList& row : rows) {
            const QString name = row[0].toString();
            const QString code = row[1].toString();
            EXPECT_TRUE(pinyinFits(name, code))
                << table << ": " << name.toStdString() << " " << code.toStdString();
            // Codes are kept by name. A name in two lists keeps the code of the later list.
            codes[name] = code;
        }
    }
    // Characters with more than one reading take the one of the word they stand in.
    const std::pair<const char*, const char*> readings[] = {
        {"白术", "BZ"},
        {"参苓白术散", "SLBZS"},
        {"枳壳", "ZQ"},
        {"川芎", "CX"},
        {"重感灵片", "ZGLP"},
        {"颠茄片", "DQP"},
        {"枸橼酸莫沙必利片", "JYSMSBLP"},
        {"血塞通胶囊", "XSTJN"},
        {"咳嗽", "KS"},
        {"颈椎病", "JZB"},
        {"月经不调", "YJBT"},
        {"长安街", "CAJ"},
        {"银行家属院", "YHJSY"},
        {"维生素B6片", "WSSB6P"},
        {"q12h", "Q12H"},
        {"阿莫西林胶囊", "AMXLJN"},
    };
    for (const auto& [name, code] : readings)
        EXPECT_EQ(codes.value(QString::fromUtf8(name)), QString::fromUtf8(code)) << name;
}

// The demonstration clinic's codes were checked by hand: blanked (NULL and blank) and made
// again by --fill-pinyin, at least 98 % come out the same. A code that is there stays.
TEST_F(InitDbTest, FillPinyinMakesTheDemoClinicsCodesAgain) {
    // The demo clinic's codes as seeded, taken before any of them are blanked.
    const QStringList handChecked = codedRows(*createDatabase(true, dbFile()));
    // Over 300 coded rows keeps the share meaningful.
    ASSERT_GT(handChecked.size(), 300);
    {
        auto db = Db::sqlite(dbFile());
        // Every code is set to NULL. Then one code is set to blanks and one to a code the tool
        // must keep.
        blankCodes(*db, QStringLiteral("NULL"));
        QSqlQuery(db->handle()).exec(QStringLiteral("UPDATE MZ_YYFS SET PYM = '  ' WHERE YYFS = '口服'"));
        QSqlQuery(db->handle()).exec(QStringLiteral("UPDATE MZ_ZXPL SET PYM = 'MR3C' WHERE ZXPL = '每日三次'"));
    }
    const RunResult r = runTool({"--fill-pinyin", dbFile()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"药品 "_qs)) << r.out.toStdString();
    auto db = Db::sqlite(dbFile());
    // A code of blanks counts as empty and is made again.
    EXPECT_EQ(db->scalar("SELECT PYM FROM MZ_YYFS WHERE YYFS = '口服'").toString(), u"KF"_qs);
    // A code that is already there stays, even though MR3C does not fit: pinyinPattern of 每日三次 is
    // four letters, and 3 is not one.
    EXPECT_EQ(db->scalar("SELECT PYM FROM MZ_ZXPL WHERE ZXPL = '每日三次'").toString(), u"MR3C"_qs);
    // MRSC does fit that pattern. This row is set before comparing, so the code the tool kept is
    // not measured against the seed.
    QSqlQuery(db->handle()).exec(QStringLiteral("UPDATE MZ_ZXPL SET PYM = 'MRSC' WHERE ZXPL = '每日三次'"));
    // At least 98 % of the remade codes must equal the seed's.
    EXPECT_GE(agreement(handChecked, codedRows(*db)), 0.98);
}

TEST_F(InitDbTest, FillPinyinWantsAnExistingDatabaseAndNothingToCreate) {
    RunResult r = runTool({"--fill-pinyin", dbFile()});
    // A missing database is an error, exit code 1, not a refusal. The message says it does not
    // exist, and no file is created.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"不存在"_qs)) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dbFile()));
    r = runTool({"--fill-pinyin", "--demo", dbFile()});
    // --demo does not go with --fill-pinyin: exit code 2, naming the option.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(u"--demo"_qs)) << r.err.toStdString();
}

TEST_F(InitDbTest, DemoPrescriptionsAddUp) {
    auto db = createDatabase(true, dbFile());
    // Prescription lines are joined to the catalogue by drug name, so every line's catalogue
    // fields can be compared.
    const QList<QVariantList> lines = db->rows(
        "SELECT c.MZCFH, c.YPFL, c.YCJL, c.ZYFS, c.SL, c.LSDJ, c.JE, c.GG, c.SLDW, m.GG, m.LSDW, m.LSDJ, "
        "m.YPFL"
        " FROM MZ_CFXX c LEFT JOIN MZ_MZYF m ON m.YPMC=c.CFLR ORDER BY c.MZCFH, c.SUBFZH");
    ASSERT_GE(lines.size(), 5);
    QMap<QString, double> totals;
    QSet<QString> categories;
    for (const QVariantList& l : lines) {
        const QString number = l[0].toString();
        // Prescription numbers are exactly 12 digits.
        EXPECT_TRUE(QRegularExpression("^\\d{12}$").match(number).hasMatch()) << number.toStdString();
        const double ycjl = l[2].toDouble(), zyfs = l[3].toDouble(), sl = l[4].toDouble(),
                     lsdj = l[5].toDouble();
        if (l[1].toString() == "中草药") {
            // For herbs, the quantity is the dose times the number of doses, for example 10 × 7 =
            // 70.
            EXPECT_NEAR(sl, ycjl * zyfs, 1e-9) << number.toStdString();
        }
        // The amount is the quantity times the retail price, within half a cent.
        EXPECT_NEAR(l[6].toDouble(), sl * lsdj, 0.005) << number.toStdString();
        EXPECT_EQ(l[7], l[9]) << "GG copied from the catalogue";
        EXPECT_EQ(l[8], l[10]) << "SLDW is the catalogue's retail unit";
        EXPECT_EQ(l[5], l[11]) << "LSDJ copied from the catalogue";
        EXPECT_EQ(l[1], l[12]) << "YPFL copied from the catalogue";
        // Sums each prescription's line amounts under its number.
        totals[number] += l[6].toDouble();
        categories << l[1].toString();
    }
    EXPECT_EQ(categories, (QSet<QString>{"西药", "中成药", "中草药"}));
    const QList<QVariantList> patients = db->rows("SELECT MZCFH, SUMJE FROM MZ_PatBasInf");
    // There is one patient row per prescription, and SUMJE equals its lines' sum. A patient with
    // no lines gets -1 and fails.
    EXPECT_EQ(patients.size(), totals.size());
    for (const QVariantList& p : patients)
        EXPECT_NEAR(p[1].toDouble(), totals.value(p[0].toString(), -1), 0.005)
            << p[0].toString().toStdString();
    // Every line of a prescription carries the header and stamp of the prescription.
    EXPECT_EQ(
        db->scalar("SELECT COUNT(*) FROM (SELECT DISTINCT MZCFH, MZNAME, MZOffice, MainDoctor, CreateDate"
                   " FROM MZ_CFXX)")
            .toInt(),
        totals.size());
    // Every CreateDate is stored as text in the form YYYY-MM-DD HH:MM:SS.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MZ_CFXX WHERE CreateDate NOT GLOB "
                         "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'")
                  .toInt(),
              0);
}

// --- PostgreSQL, through the data source that the test command sets up ---

// The settings of an ODBC data source, read from the user's ODBC file.
QMap<QString, QString> dataSourceSettings(const QString& dsn) {
    // ODBCINI wins. Otherwise the user's ~/.odbc.ini is read, and a missing file gives no
    // settings.
    QString path = qEnvironmentVariable("ODBCINI");
    if (path.isEmpty()) path = QDir::homePath() + "/.odbc.ini";
    QMap<QString, QString> out;
    bool inSection = false;
    for (const QString& raw : QString::fromUtf8(readFile(path)).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            // A section line opens or closes the wanted data source, compared without regard to
            // case. Only the key=value lines inside it are kept.
            inSection = line.mid(1, line.size() - 2).trimmed().compare(dsn, Qt::CaseInsensitive) == 0;
        } else if (inSection && line.contains(u'=')) {
            const qsizetype eq = line.indexOf(u'=');
            // The first '=' splits the line, so a value may itself contain '='.
            out[line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
        }
    }
    return out;
}

// The scripts are tried in a schema of their own, so that other tests on the same server
// keep their tables, through a copy of the data source that puts that schema first.
class InitDbPostgresTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dsn = qEnvironmentVariable("MZCF_TEST_PG_DSN");
        // Without the variable the whole fixture is skipped, and m_schema stays empty for
        // TearDown.
        if (m_dsn.isEmpty()) GTEST_SKIP() << "MZCF_TEST_PG_DSN names no PostgreSQL data source";
        m_settings = dataSourceSettings(m_dsn);
        ASSERT_FALSE(m_settings.value("Driver").isEmpty()) << "no data source " << m_dsn.toStdString();
        // The schema is named after the process id, so concurrent test processes on one server do
        // not share it.
        m_schema = QStringLiteral("mzcf_initdb_%1").arg(QCoreApplication::applicationPid());
        writeDataSourceCopy();
        auto admin = open(false);
        // Drops a schema of the same name left by an earlier run before creating it afresh.
        QSqlQuery(admin->handle()).exec("DROP SCHEMA IF EXISTS " + m_schema + " CASCADE");
        ASSERT_TRUE(QSqlQuery(admin->handle()).exec("CREATE SCHEMA " + m_schema));
    }
    void TearDown() override {
        // A skipped or failed SetUp leaves no schema to drop.
        if (m_schema.isEmpty()) return;
        auto admin = open(false);
        QSqlQuery(admin->handle()).exec("DROP SCHEMA IF EXISTS " + m_schema + " CASCADE");
    }

    void writeDataSourceCopy() {
        // Writes the data source again under m_copyName, with every setting kept and search_path
        // set to the test schema, so the tool creates its tables there.
        QString text = "[" + m_copyName + "]\n";
        for (auto it = m_settings.cbegin(); it != m_settings.cend(); ++it)
            text += it.key() + "=" + it.value() + "\n";
        text += "ConnSettings=SET search_path TO " + m_schema + "\n";
        writeFile(m_dir.filePath("odbc.ini"), text.toUtf8());
        // The driver list of the test run: the data source names its driver by its registered name.
        QFile drivers(qEnvironmentVariable("ODBCSYSINI", QStringLiteral("/etc")) + QStringLiteral("/odbcinst.ini"));
        writeFile(m_dir.filePath("odbcinst.ini"), drivers.open(QIODevice::ReadOnly) ? drivers.readAll() : QByteArray());
    }

    QProcessEnvironment toolEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The tool sees only the copied data source and driver list, through its environment.
        env.insert("ODBCINI", m_dir.filePath("odbc.ini"));
        env.insert("ODBCSYSINI", m_dir.path());
        return env;
    }

    // A connection to the server, in the test schema when `inSchema`.
    std::unique_ptr<Db> open(bool inSchema) const {
        auto d = std::make_unique<Db>(QStringLiteral("QODBC"));
        // The connection string is built from the data source's own settings, not through the data
        // source name.
        QString connect = "DRIVER=" + m_settings.value("Driver");
        for (const char* key : {"Servername", "Port", "Database", "Username", "Password"})
            connect += QStringLiteral(";%1=%2").arg(key, m_settings.value(key));
        // Only in-schema connections set search_path. The admin connection works on the schema
        // from outside.
        if (inSchema) connect += ";ConnSettings=SET search_path TO " + m_schema;
        d->handle().setDatabaseName(connect);
        EXPECT_TRUE(d->handle().open()) << d->handle().lastError().text().toStdString();
        return d;
    }

    QString m_dsn;
    QString m_copyName = QStringLiteral("mzcf_initdb_test");
    QString m_schema;
    QMap<QString, QString> m_settings;
    QTemporaryDir m_dir;
};

TEST_F(InitDbPostgresTest, ScriptsCreateEveryTableAndLoadTheSeeds) {
    RunResult r = runTool({"--demo", "--dsn", m_copyName}, toolEnvironment());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    {
        auto db = open(true);
        for (const TableInfo& table : allTables()) {
            QSqlQuery q(db->handle());
            ASSERT_TRUE(q.exec("SELECT * FROM " + table.name + " WHERE 1=2")) << table.name.toStdString();
            QStringList columns;
            // The server folds unquoted names to lower case, so the expected columns are lowered
            // too.
            for (int i = 0; i < q.record().count(); ++i) columns << q.record().fieldName(i);
            QStringList expected;
            for (const QString& c : table.columns) expected << c.toLower();
            EXPECT_EQ(columns, expected) << table.name.toStdString();
        }
        EXPECT_GE(db->scalar("SELECT COUNT(*) FROM MZ_MZYF").toInt(), 150);
        // All three categories are seeded on the server as well.
        EXPECT_EQ(db->scalar("SELECT COUNT(DISTINCT YPFL) FROM MZ_MZYF").toInt(), 3);
        EXPECT_EQ(db->scalar("SELECT HisName FROM MZ_Register").toString(), "某某市第一人民医院");
        const QString zhang = db->scalar("SELECT PassWord FROM MZ_User WHERE UserName='张伟'").toString();
        EXPECT_TRUE(platform::PasswordHash::isHashed(zhang)) << zhang.toStdString();
        EXPECT_TRUE(platform::PasswordHash::verify(zhang, "123"));
        EXPECT_EQ(db->scalar("SELECT to_char(CreateDate, 'YYYY-MM-DD HH24:MI:SS') FROM MZ_CFXX WHERE XH=1")
                      .toString(),
                  "2026-11-02 08:41:30");
        QSqlQuery(db->handle()).exec("UPDATE MZ_Register SET HisName='本院'");
    }
    r = runTool({"--dsn", m_copyName}, toolEnvironment());
    // Without --force the run is refused and names a table that already exists. The changed
    // hospital name survives.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("MZ_CFXX")) << r.err.toStdString();
    EXPECT_EQ(open(true)->scalar("SELECT HisName FROM MZ_Register").toString(), "本院");

    r = runTool({"--force", "--dsn", m_copyName}, toolEnvironment());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    auto db = open(true);
    // --force without --demo rebuilds the schema: the default hospital name returns and no drugs
    // remain.
    EXPECT_EQ(db->scalar("SELECT HisName FROM MZ_Register").toString(), "未注册医院");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MZ_MZYF").toInt(), 0);
}

TEST_F(InitDbPostgresTest, FillPinyinFillsTheEmptyCodesOnTheServer) {
    RunResult r = runTool({"--demo", "--dsn", m_copyName}, toolEnvironment());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList handChecked;
    {
        auto db = open(true);
        handChecked = codedRows(*db);
        // On the server the codes are blanked to empty strings, not NULL.
        blankCodes(*db, QStringLiteral("''"));
    }
    r = runTool({"--fill-pinyin", "--dsn", m_copyName}, toolEnvironment());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_GE(agreement(handChecked, codedRows(*open(true))), 0.98);
}

// On the server: a database missing the audit table, a parameter row and the wider password
// column is brought up to date, and a second run changes nothing.
TEST_F(InitDbPostgresTest, UpgradeAddsWhatIsMissingAndKeepsTheData) {
    // A plain database without demo data is the base that is then damaged.
    RunResult r = runTool({"--dsn", m_copyName}, toolEnvironment());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    {
        auto db = open(true);
        QSqlQuery q(db->handle());
        // Drops the audit table, removes a parameter, sets another to 3, stores a plain password
        // and narrows the password column to 50.
        for (const char* sql : {"DROP TABLE MZ_CZRZ", "DELETE FROM MZ_System WHERE Type='维护人员'",
                                "UPDATE MZ_System SET Parameter='3' WHERE Type='处方打印份数'",
                                "UPDATE MZ_User SET PassWord='123456'",
                                "ALTER TABLE MZ_User ALTER COLUMN PassWord TYPE varchar(50)"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql << q.lastError().text().toStdString();
    }
    // Both runs must give the same results, so the second upgrade finds nothing left to do.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        r = runTool({"--upgrade", "--dsn", m_copyName}, toolEnvironment());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        auto db = open(true);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MZ_CZRZ").toInt(), 0);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MZ_System WHERE Type='维护人员'").toInt(), 1);
        EXPECT_EQ(db->scalar("SELECT Parameter FROM MZ_System WHERE Type='处方打印份数'").toString(), "3");
        EXPECT_EQ(db->scalar("SELECT character_maximum_length FROM information_schema.columns "
                             "WHERE table_schema=current_schema() AND table_name='mz_user' AND column_name='password'")
                      .toInt(),
                  128);
        // The plain password stays as stored. The upgrade does not rewrite data.
        EXPECT_EQ(db->scalar("SELECT PassWord FROM MZ_User WHERE UserName='管理员'").toString(), "123456");
    }
}

TEST_F(InitDbPostgresTest, AFailingScriptChangesNothing) {
    const QString schema = copySchema(m_dir);
    writeFile(schema + "/seed-demo.sql",
              readFile(schema + "/seed-demo.sql") + "INSERT INTO MZ_NOSUCH (DM) VALUES ('1');\n");
    const RunResult r = runTool({"--demo", "--schema", schema, "--dsn", m_copyName}, toolEnvironment());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("seed-demo.sql")) << r.err.toStdString();
    auto db = open(true);
    // No table is left in the test schema, so the tables made earlier in the failed run are gone
    // too.
    EXPECT_EQ(
        db->scalar("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema='" + m_schema + "'")
            .toInt(),
        0);
}

}  // namespace
