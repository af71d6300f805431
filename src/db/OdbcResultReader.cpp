/*
 * Reads a SELECT's whole result through raw ODBC calls on the connection handle that Qt's driver
 * holds, fetching up to kRowsPerFetch rows per call into buffers bound column by column. read
 * executes the statement and describes each column to pick a ValueKind and a Binding sized for one
 * block. It then sets column-wise binding, the row array size and a fetched-count pointer, binds
 * the buffers, and loops SQLFetch, turning each cell into a QVariant through Binding::value.
 * Statement owns the statement handle and turns failed calls into db::Error carrying the driver's
 * diagnostics. An empty result means the data could not be read this way: no handle, a text column
 * of zero or over-long size, or a text that filled its buffer.
 */
#include "db/OdbcResultReader.h"

#include <QDateTime>
#include <QSqlDriver>
#include <sql.h>
#include <sqlext.h>

#include "db/Error.h"

namespace db {

namespace {

// Rows per SQLFetch call; each binding holds width times this many bytes, so an Integer column
// takes 8 × 512 = 4096 bytes and every indicator array holds 512 entries.
constexpr SQLULEN kRowsPerFetch = 512;
// A text column described as longer than this, or with size 0, gets no binding, so read returns
// empty and the caller falls back to Qt.
constexpr SQLULEN kLongestBoundText = 4000;  // characters; longer columns go through Qt

// Every reinterpret_cast from SQLWCHAR buffers to char16_t below relies on the two having the same
// size.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's SQLWCHAR is UTF-16");

// Joins every diagnostic record, numbered from 1 until SQLGetDiagRecW stops returning SQL_SUCCESS,
// one per line. length reports the full message length even when the message is cut to the
// 1024-unit buffer, hence the clamp to 1023; state has room for the five-character SQLSTATE and
// its terminator.
QString diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    QString text;
    SQLWCHAR state[6];
    SQLWCHAR message[1024];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1; SQLGetDiagRecW(type, handle, i, state, &native, message, 1024, &length) == SQL_SUCCESS; ++i)
        text += QString::fromUtf16(reinterpret_cast<const char16_t*>(message), qMin<int>(length, 1023)) + u'\n';
    return text.trimmed();
}

// NUMERIC and DECIMAL are read as double; any type not listed, including character and binary
// types, is Text and bound as wide characters.
ValueKind kindOfSqlType(SQLSMALLINT type) {
    switch (type) {
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_TINYINT:
        case SQL_BIGINT: return ValueKind::Integer;
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_REAL:
        case SQL_NUMERIC:
        case SQL_DECIMAL: return ValueKind::Float;
        case SQL_BIT: return ValueKind::Boolean;
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP:
        case SQL_TYPE_DATE:
        case SQL_DATE: return ValueKind::DateTime;
        default: return ValueKind::Text;
    }
}

// One bound column: a buffer for a block of rows and their length indicators.
struct Binding {
    ValueKind kind = ValueKind::Text;
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLLEN width = 0;  // bytes per row
    std::vector<char> buffer;
    std::vector<SQLLEN> indicator;

    // Column-wise binding puts row r's cell at r × width bytes into the buffer. For text, the
    // indicator holds the length in bytes, so an indicator of 10 gives 5 UTF-16 units.
    QVariant value(SQLULEN row) const {
        const SQLLEN length = indicator[row];
        if (length == SQL_NULL_DATA) return QVariant();
        const char* cell = buffer.data() + row * width;
        switch (kind) {
            case ValueKind::Integer: return int(*reinterpret_cast<const SQLBIGINT*>(cell));
            case ValueKind::Float: return *reinterpret_cast<const double*>(cell);
            case ValueKind::Boolean: return *reinterpret_cast<const unsigned char*>(cell) != 0;
            case ValueKind::DateTime: {
                const auto* t = reinterpret_cast<const SQL_TIMESTAMP_STRUCT*>(cell);
                // The timestamp's fraction field is not read, so sub-second parts do not reach the
                // QDateTime.
                return QDateTime(QDate(t->year, t->month, t->day), QTime(t->hour, t->minute, t->second));
            }
            case ValueKind::Text:
                return QString::fromUtf16(reinterpret_cast<const char16_t*>(cell), length / SQLLEN(sizeof(SQLWCHAR)));
        }
        return QVariant();
    }
};

// Owns one statement handle on the connection; the destructor closes the cursor and frees the
// handle on every exit from read, including the early empty returns and thrown errors.
class Statement {
public:
    explicit Statement(SQLHANDLE connection) {
        // The statement handle does not exist yet, so the diagnostics come from the connection
        // handle.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_handle)))
            throw Error(diagnostics(SQL_HANDLE_DBC, connection));
    }
    ~Statement() {
        SQLFreeStmt(m_handle, SQL_CLOSE);
        SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHANDLE get() const { return m_handle; }
    // SQL_SUCCESS_WITH_INFO counts as success here; any other failure throws with the diagnostics
    // and the statement, whitespace-collapsed and cut to 400 characters.
    void check(SQLRETURN rc, const QString& sql) const {
        if (!SQL_SUCCEEDED(rc))
            throw Error(QStringLiteral("%1\n语句：%2").arg(diagnostics(SQL_HANDLE_STMT, m_handle),
                                                          sql.simplified().left(400)));
    }

private:
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

// Returns a null handle when Qt's driver has no handle or hands out another type (SQLite's handle
// is typed "sqlite3*"), which makes read return empty.
SQLHANDLE connectionHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    // Qt hands out the connection handle as SQLHANDLE, which unixODBC declares as void*.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return SQL_NULL_HANDLE;
    return *static_cast<const SQLHANDLE*>(handle.constData());
}

std::optional<Binding> bindingFor(ValueKind kind, SQLULEN size) {
    Binding b;
    b.kind = kind;
    switch (kind) {
        case ValueKind::Integer: b.cType = SQL_C_SBIGINT; b.width = sizeof(SQLBIGINT); break;
        case ValueKind::Float: b.cType = SQL_C_DOUBLE; b.width = sizeof(double); break;
        // Bound by column, the driver steps through each array by the C type's own size.
        case ValueKind::Boolean: b.cType = SQL_C_BIT; b.width = sizeof(unsigned char); break;
        case ValueKind::DateTime: b.cType = SQL_C_TYPE_TIMESTAMP; b.width = sizeof(SQL_TIMESTAMP_STRUCT); break;
        case ValueKind::Text:
            // Gives no binding for a zero size or one above kLongestBoundText.
            if (size == 0 || size > kLongestBoundText) return std::nullopt;
            // Characters outside the basic plane take two UTF-16 units each.
            b.width = SQLLEN((size * 2 + 1) * sizeof(SQLWCHAR));
            break;
    }
    // For a text column of size 50, width is (50 × 2 + 1) × 2 = 202 bytes, so the buffer takes 202
    // × 512 = 103,424 bytes.
    b.buffer.resize(size_t(b.width) * kRowsPerFetch);
    b.indicator.resize(kRowsPerFetch);
    return b;
}

}  // namespace

std::optional<OdbcResultReader::Result> OdbcResultReader::read(const QSqlDatabase& db, const QString& sql) {
    const SQLHANDLE connection = connectionHandle(db);
    if (connection == SQL_NULL_HANDLE) return std::nullopt;
    Statement stmt(connection);
    // The UTF-16 copy must stay alive until SQLExecDirectW returns, so it is held in a local
    // rather than a temporary.
    const std::u16string text = sql.toStdU16String();
    stmt.check(SQLExecDirectW(stmt.get(), reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(text.data())),
                              SQLINTEGER(text.size())),
               sql);
    SQLSMALLINT count = 0;
    stmt.check(SQLNumResultCols(stmt.get(), &count), sql);

    Result result;
    std::vector<Binding> bindings;
    // ODBC numbers columns from 1; bindings and result.columns keep that order from index 0.
    for (SQLUSMALLINT i = 1; i <= count; ++i) {
        SQLWCHAR name[256];
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        stmt.check(SQLDescribeColW(stmt.get(), i, name, 256, &nameLength, &type, &size, &digits, &nullable), sql);
        const ValueKind kind = kindOfSqlType(type);
        std::optional<Binding> binding = bindingFor(kind, size);
        if (!binding) return std::nullopt;
        result.columns.push_back({QString::fromUtf16(reinterpret_cast<const char16_t*>(name), nameLength), kind});
        bindings.push_back(std::move(*binding));
    }

    SQLULEN fetched = 0;
    // These attributes go on before SQLBindCol and the first SQLFetch: column-wise layout, 512
    // rows per fetch, and fetched, a local that stays alive through the whole fetch loop,
    // receiving each block's row count.
    stmt.check(SQLSetStmtAttr(stmt.get(), SQL_ATTR_ROW_BIND_TYPE, SQLPOINTER(SQL_BIND_BY_COLUMN), 0), sql);
    stmt.check(SQLSetStmtAttr(stmt.get(), SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(kRowsPerFetch), 0), sql);
    stmt.check(SQLSetStmtAttr(stmt.get(), SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0), sql);
    for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(bindings.size()); ++i) {
        Binding& b = bindings[i];
        stmt.check(SQLBindCol(stmt.get(), i + 1, b.cType, b.buffer.data(), b.width, b.indicator.data()), sql);
    }
    for (;;) {
        const SQLRETURN rc = SQLFetch(stmt.get());
        if (rc == SQL_NO_DATA) break;
        stmt.check(rc, sql);
        // Only the first fetched rows of the buffers are valid; the last block is usually shorter
        // than 512.
        for (SQLULEN row = 0; row < fetched; ++row) {
            QVariantList values;
            values.reserve(count);
            // The indicator gives the text's full byte length even when the driver cut it. A width
            // of 202 holds 100 units plus the terminator, so an indicator of 202 or more means the
            // text did not fit.
            for (const Binding& b : bindings) {
                // A text longer than its buffer would come back cut: refuse the fast path.
                if (b.kind == ValueKind::Text && b.indicator[row] != SQL_NULL_DATA && b.indicator[row] >= b.width)
                    return std::nullopt;
                values.append(b.value(row));
            }
            result.rows.push_back(std::move(values));
        }
    }
    return result;
}

}  // namespace db
