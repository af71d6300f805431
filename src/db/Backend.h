#pragma once

namespace db {

// The database engine behind the connection; decides the SQL dialect statements are turned into.
enum class Backend { SQLite, PostgreSQL, SqlServer, Other };

}  // namespace db
