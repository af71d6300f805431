/*
 * Builds SQLite databases for the benchmarks: createDatabase makes a fresh file from
 * schema/sqlite.sql and returns an ODBC connection string for it, and fillCatalogue writes
 * generated drug rows into MZ_MZYF. Each temporary Qt connection gets a UUID name and is used
 * inside an inner block, then removed once that block has ended and no QSqlDatabase handle refers
 * to it. Catalogue rows depend only on the row index, so the same count always yields the same
 * rows.
 */
#include "support/DataGenerator.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <stdexcept>

namespace bench {

namespace {

// A name fragment and its pinyin initials; the stem and form initials are joined into PYM.
struct Part {
    const char* name;
    const char* pinyin;
};

const Part kStems[] = {
    {"阿莫西林", "AMXL"}, {"头孢克肟", "TBKW"}, {"布洛芬", "BLF"},     {"对乙酰氨基酚", "DYXAJF"},
    {"阿奇霉素", "AQMS"}, {"左氧氟沙星", "ZYFSX"}, {"奥美拉唑", "AMLZ"}, {"硝苯地平", "XBDP"},
    {"二甲双胍", "EJSG"}, {"氨溴索", "AXS"},     {"氯雷他定", "LLTD"},   {"甲硝唑", "JXZ"},
    {"地塞米松", "DSMS"}, {"维生素C", "WSSC"},   {"复方甘草", "FFGC"},   {"板蓝根", "BLG"},
    {"连花清瘟", "LHQW"}, {"藿香正气", "HXZQ"},  {"六味地黄", "LWDH"},   {"银翘解毒", "YQJD"},
    {"黄芪", "HQ"},       {"当归", "DG"},        {"甘草", "GC"},         {"金银花", "JYH"},
};
const Part kForms[] = {{"片", "P"},     {"胶囊", "JN"},  {"颗粒", "KL"},  {"注射液", "ZSY"},
                       {"口服液", "KFY"}, {"缓释片", "HSP"}, {"分散片", "FSP"}, {"饮片", "YP"}};
// Strengths are indexed modulo 8 and categories modulo 3, matching the lengths of these arrays.
const char* kStrengths[] = {"0.1g", "0.25g", "0.5g", "5mg", "10mg", "20mg", "100ml", "10g"};
const char* kCategories[] = {"西药", "中成药", "中草药"};

// Throws with the driver error followed by the failing statement, so schema setup stops at the
// first bad statement.
void run(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql)) throw std::runtime_error((query.lastError().text() + "\n" + sql).toStdString());
}

}  // namespace

QString DataGenerator::createDatabase(const QString& file) {
    // The old file is removed first so the schema is applied to a new database.
    QFile::remove(file);
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open()) throw std::runtime_error("cannot create " + file.toStdString());
        QFile schema(QStringLiteral(MZCF_SOURCE_DIR "/schema/sqlite.sql"));
        if (!schema.open(QIODevice::ReadOnly)) throw std::runtime_error("schema/sqlite.sql not found");
        QSqlQuery query(db);
        run(query, QStringLiteral("PRAGMA journal_mode=WAL"));
        QString statement;
        for (const QString& line : QString::fromUtf8(schema.readAll()).split(u'\n')) {
            if (line.trimmed().startsWith(u"--")) continue;
            statement += line + u'\n';
            if (line.trimmed().endsWith(u';')) {
                run(query, statement);
                statement.clear();
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return QStringLiteral("Driver=SQLite3;Database=") + file;
}

void DataGenerator::fillCatalogue(const QString& file, int count) {
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open()) throw std::runtime_error("cannot open " + file.toStdString());
        fillCatalogue(name, count, true);
    }
    QSqlDatabase::removeDatabase(name);
}

void DataGenerator::fillCatalogue(const QString& connectionName, int count, bool inOneTransaction) {
    QSqlDatabase db = QSqlDatabase::database(connectionName);
    if (inOneTransaction) db.transaction();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO MZ_MZYF (DM, PYM, ZDYM, YPMC, YPBM, GG, JLDW, LSDW, GRDJ, LSDJ, YPFL) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
    const int stems = int(std::size(kStems));
    const int forms = int(std::size(kForms));
    for (int i = 0; i < count; ++i) {
        // The index is read as mixed-radix digits: stem i % 24, form (i / 24) % 8, strength (i /
        // 192) % 8, batch i / 1536. For i = 1540 this gives stem 4, form 0, strength 0 and batch
        // 1, so the name gets the suffix (1).
        const Part& stem = kStems[i % stems];
        const Part& form = kForms[(i / stems) % forms];
        const QString strength = QString::fromUtf8(kStrengths[(i / (stems * forms)) % 8]);
        const int batch = i / (stems * forms * 8);
        const QString name = QString::fromUtf8(stem.name) + QString::fromUtf8(form.name) +
                             (batch ? QStringLiteral("(%1)").arg(batch) : QString());
        // Prices repeat every 997 rows: i = 1000 gives 0.05 + 3 * 0.37 = 1.16, and GRDJ is bound
        // at 80% of that, 0.928.
        const double price = 0.05 + (i % 997) * 0.37;
        query.addBindValue(QStringLiteral("%1").arg(100000 + i));
        query.addBindValue(QString::fromLatin1(stem.pinyin) + QString::fromLatin1(form.pinyin));
        // ZDYM repeats every 5000 rows, so 20,000 rows hold each value four times.
        query.addBindValue(QStringLiteral("Z%1").arg(i % 5000));
        query.addBindValue(name);
        query.addBindValue(i % 7 == 0 ? QStringLiteral("别名%1").arg(i) : QString());
        query.addBindValue(strength + QStringLiteral("*24"));
        query.addBindValue(QStringLiteral("mg"));
        query.addBindValue(QStringLiteral("盒"));
        query.addBindValue(price * 0.8);
        query.addBindValue(price);
        query.addBindValue(QString::fromUtf8(kCategories[i % 3]));
        if (!query.exec()) throw std::runtime_error(query.lastError().text().toStdString());
    }
    if (inOneTransaction) db.commit();
}

}  // namespace bench
