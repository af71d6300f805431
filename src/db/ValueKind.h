#pragma once

namespace db {

// How the data layer reads and compares the values of a column.
enum class ValueKind { Text, Integer, Float, Boolean, DateTime };

}  // namespace db
