#pragma once

#include <QSqlQuery>
#include <map>
#include <vector>

#include "db/Column.h"
#include "db/Row.h"

namespace db {

class Connection;

// Writes held rows of a data set back to its base table: an inserted row as an INSERT
// that returns the key the database gave it, a changed row as an UPDATE of its changed
// columns that also requires them to hold the values that were read, a deleted row as a
// DELETE by key. Every value is a bound parameter. Statement texts are prepared once per
// writer, so a batch of similar rows costs one prepare.
class TableWriter {
public:
    struct Target {
        QString table;
        const std::vector<Column>* columns;
        int keyColumn;
    };

    TableWriter(Connection& connection, Target target);

    // Returns the new key of an inserted row (invalid otherwise); throws db::Error.
    QVariant write(const Row& row);

private:
    QVariant insert(const Row& row);
    void update(const Row& row);
    void remove(const Row& row);
    QSqlQuery& run(const QString& sql, const QVariantList& params);
    void requireOneRow(QSqlQuery& query, const QString& sql);
    QVariant bindable(const QVariant& value, const Column& column) const;
    const Column& column(int i) const { return (*m_target.columns)[i]; }
    bool writable(int i) const;

    Connection& m_connection;
    Target m_target;
    std::map<QString, QSqlQuery> m_prepared;
};

}  // namespace db
