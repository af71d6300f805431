/*
 * Generates missing pinyin codes for the reference lists in kLists. fill first reads, for each
 * list, every distinct name whose code is empty. Then, in one transaction, it updates those rows
 * with the initials of their name. Each update repeats the empty-code test, so only codes that are
 * still empty change.
 */
#include "PinyinFiller.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <utility>

#include "db/Error.h"
#include "platform/PinyinInitials.h"
#include "SqlTransaction.h"

namespace initdb {

namespace {

// SQL test for a code column that is NULL or holds only blanks; the column name is inserted into
// both places.
QString emptyCode(const char* code) {
    return QStringLiteral("(%1 IS NULL OR LTRIM(RTRIM(%1)) = '')").arg(QString::fromUtf8(code));
}

db::Error failure(const QSqlQuery& query, const QString& sql) {
    return db::Error(QStringLiteral("执行失败：%1\n语句：%2").arg(query.lastError().text().trimmed(), sql));
}

}  // namespace

// Each entry gives the title shown in the report, the table, the name column and the code column;
// the charge items use Chinese column names.
const PinyinFiller::List PinyinFiller::kLists[] = {
    {"药品", "MZ_MZYF", "YPMC", "PYM"},         {"用药方式", "MZ_YYFS", "YYFS", "PYM"},
    {"执行频率", "MZ_ZXPL", "ZXPL", "PYM"},     {"常用诊断", "MZ_MZCYZD", "MZZD", "PYM"},
    {"常用住址", "MZ_DZDM", "DZ", "PYM"},       {"科室", "MZ_MedOffice", "MedOffice", "PYM"},
    {"收费项目", "MZ_SFXM", "收费项目", "拼音码"}, {"处方模板", "MZ_CFMB", "MBMC", "PYM"},
};

PinyinFiller::PinyinFiller(QSqlDatabase database) : m_db(std::move(database)) {}

// The names are read before the transaction begins, each result whole (one open result per
// connection on some drivers); the updates test the code again, so a code typed meanwhile stays.
QList<PinyinFiller::Filled> PinyinFiller::fill() {
    QList<QStringList> names;
    for (const List& list : kLists) names.append(namesWithoutCode(list));
    QList<Filled> filled;
    runInTransaction(m_db, [&] {
        // names holds one entry per kLists row, in the same order, so index i pairs each list with
        // its names.
        for (qsizetype i = 0; i < names.size(); ++i)
            filled.append({QString::fromUtf8(kLists[i].title), fillList(kLists[i], names.at(i))});
    });
    return filled;
}

QStringList PinyinFiller::namesWithoutCode(const List& list) {
    // DISTINCT gives each name once; one update below then covers every row with that name.
    const QString sql = QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL AND %3")
                            .arg(QString::fromUtf8(list.name), QString::fromUtf8(list.table), emptyCode(list.code));
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(sql)) throw failure(query, sql);
    QStringList names;
    while (query.next()) names.append(query.value(0).toString());
    return names;
}

int PinyinFiller::fillList(const List& list, const QStringList& names) {
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4")
                            .arg(QString::fromUtf8(list.table), QString::fromUtf8(list.code),
                                 QString::fromUtf8(list.name), emptyCode(list.code));
    int rows = 0;
    for (const QString& name : names) {
        const QString code = platform::PinyinInitials::of(name);
        // A name that gives no initials keeps its empty code.
        if (code.isEmpty()) continue;
        QSqlQuery query(m_db);
        query.prepare(sql);
        query.addBindValue(code);
        query.addBindValue(name);
        // A negative count means the driver cannot tell how many rows changed; it is treated as a
        // failure so that the totals stay exact.
        if (!query.exec() || query.numRowsAffected() < 0) throw failure(query, sql);
        // One name can fill several rows; two rows with the same name and empty codes add 2.
        rows += query.numRowsAffected();
    }
    return rows;
}

}  // namespace initdb
