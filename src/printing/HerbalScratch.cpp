#include "printing/HerbalScratch.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "db/Transaction.h"
#include "printing/PatientName.h"

namespace printing {

namespace {

// Header columns copied from the first herb of each row.
const char* const kHeaderColumns[] = {"MZCFH",       "MZNAME",    "MZSEX", "MZAGEONE", "MZAGETWO", "MZWEIGHT",
                                      "MZDIAGNOSIS", "MZADDRESS", "MZTEL", "YYFS",     "ZXPL"};

void copyHeader(db::DataSet& line, db::DataSet& row) {
    for (const char* column : kHeaderColumns) {
        const QString name = QLatin1String(column);
        row.fieldByName(name).setAsString(line.fieldByName(name).asString());
    }
    row.fieldByName(u"CreateDate"_qs).setValue(line.fieldByName(u"CreateDate"_qs).value());
}

// The drug name, single dose and dose unit of a line into herb position 1, 2 or 3; the
// dose as its text.
void copyHerb(db::DataSet& line, db::DataSet& row, int position) {
    const QString n = QString::number(position);
    row.fieldByName(u"CFLR"_qs + n).setAsString(line.fieldByName(u"CFLR"_qs).asString());
    row.fieldByName(u"YCJL"_qs + n).setAsString(line.fieldByName(u"YCJL"_qs).asString());
    row.fieldByName(u"JLDW"_qs + n).setAsString(line.fieldByName(u"JLDW"_qs).asString());
}

}  // namespace

QString HerbalScratch::reportSql(const QString& number, bool patientName) {
    return u"SELECT MZCFH,"_qs + PatientName::column(patientName) +
           u",MZSEX,MZAGEONE,MZAGETWO,MZWEIGHT,MZADDRESS,MZTEL,MZDIAGNOSIS, "
           "YYFS,ZXPL,CreateDate,CFLR1,YCJL1,JLDW1,CFLR2,YCJL2,JLDW2,CFLR3,YCJL3,JLDW3  FROM MZ_CFXX_PRN where MZCFH="_qs +
           db::quote(number) + u" order by XH"_qs;
}

std::unique_ptr<db::DataSet> HerbalScratch::fill(const QString& number, bool patientName) {
    db::Transaction transaction(m_connection);
    lockTable();
    // Lines of one group keep the order they were written in.
    auto lines = db::openQuery(
        u"SELECT * FROM MZ_CFXX where MZCFH="_qs + db::quote(number) + u" order by MAINFZH,SUBFZH  "_qs,
        m_connection);
    if (lines->isEmpty()) return nullptr;
    db::execute(u"DELETE * FROM MZ_CFXX_PRN "_qs, m_connection);
    writeRows(*lines);
    if (m_beforeReadBack) m_beforeReadBack();
    auto rows = db::openQuery(reportSql(number, patientName), m_connection);
    transaction.commit();
    return rows;
}

// SQLite's write transaction already keeps every other writer out. PostgreSQL lets a
// second workstation delete and insert beside this one; locking the table against other
// writers until the commit makes herbal prints take turns there too.
void HerbalScratch::lockTable() {
    if (m_connection.backend() == db::Backend::PostgreSQL)
        db::execute(u"LOCK TABLE MZ_CFXX_PRN IN SHARE ROW EXCLUSIVE MODE"_qs, m_connection);
}

void HerbalScratch::writeRows(db::DataSet& lines) {
    db::DataSet rows(m_connection);
    rows.setLockType(db::DataSet::LockType::Immediate);
    rows.setSql(u"SELECT * FROM MZ_CFXX_PRN where 1=2"_qs);
    rows.open();
    lines.first();
    while (!lines.eof()) {
        rows.append();
        copyHeader(lines, rows);
        for (int position = 1; position <= 3 && !lines.eof(); ++position) {
            copyHerb(lines, rows, position);
            lines.next();
        }
        rows.post();
    }
}

}  // namespace printing
