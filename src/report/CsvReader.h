#pragma once

#include <QByteArray>
#include <QString>

#include "report/MemoryRowSource.h"

namespace report {

// Rows from a CSV file: the first record names the columns; fields are separated by
// commas, may be quoted with '"' (a doubled '"' inside is one '"') and may then hold
// commas and line breaks. The text is UTF-8 (with or without a byte-order mark) or, when
// it is not valid UTF-8, GBK as spreadsheet programs on Chinese systems save it.
class CsvReader {
public:
    static MemoryRowSource read(const QString& path);       // throws Error
    static MemoryRowSource parse(const QByteArray& bytes);  // throws Error

private:
    static QString decode(const QByteArray& bytes);
    static QList<QStringList> records(const QString& text);
};

}  // namespace report
