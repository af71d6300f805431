#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <map>
#include <utility>

namespace test {

// A reader of the little that the export's workbooks hold, written from the file format
// descriptions so the tests can look inside a workbook without other programs: the
// streams of a compound document, and of the BIFF8 workbook its sheets with their text
// (shared strings, continued over records) and number cells. Malformed input gives an
// error text instead of a book.
struct XlsSheet {
    QString name;
    std::map<std::pair<int, int>, QVariant> cells;  // (row, column) -> QString or double
    int rowCount() const;
    int columnCount() const;
    QString text(int row, int column) const;
    QStringList row(int row) const;
};

struct XlsBook {
    QList<XlsSheet> sheets;
    QString error;  // empty when the book was read
};

// The named stream of a compound document; sets `error` when the file does not hold it.
QByteArray readCompoundStream(const QByteArray& file, const QString& name, QString& error);

XlsBook readXls(const QByteArray& file);

}  // namespace test
