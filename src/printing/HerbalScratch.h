#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace db {
class Connection;
class DataSet;
}  // namespace db

namespace printing {

// The herbal prescription form prints three herbs side by side on each row. Its rows are
// made in the shared scratch table MZ_CFXX_PRN: one row per three lines of the
// prescription, each row carrying the header, route and frequency of its first herb.
//
// The table is emptied, filled and read back in one transaction, so two workstations
// printing at the same moment each print their own herbs; the rows come back in the
// order they were written.
class HerbalScratch {
public:
    explicit HerbalScratch(db::Connection& connection) : m_connection(connection) {}

    // Refills the table with the prescription's lines and returns its rows for the report
    // (MZNAME "※※※※", or the patient's name with `patientName`). nullptr when no line is
    // stored under the number: the table is then left as it was.
    std::unique_ptr<db::DataSet> fill(const QString& number, bool patientName = false);

    static QString reportSql(const QString& number, bool patientName = false);

    // Runs inside the transaction, after the rows are written and before they are read
    // back: where another workstation's print would do harm (tests put one there).
    void setBeforeReadBack(std::function<void()> hook) { m_beforeReadBack = std::move(hook); }

private:
    void lockTable();
    void writeRows(db::DataSet& lines);

    db::Connection& m_connection;
    std::function<void()> m_beforeReadBack;
};

}  // namespace printing
