/*
 * Reads a CSV file into a MemoryRowSource: read() loads the bytes and parse() decodes them, splits
 * them into records, takes the first as column names and adds each later record as a row of
 * strings. Every problem, from a file that cannot be opened to an unclosed quote, is reported by
 * throwing Error.
 */
#include "report/CsvReader.h"

#include <QFile>
#include <QStringDecoder>

#include "report/Error.h"

namespace report {

MemoryRowSource CsvReader::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法打开数据文件 %1：%2").arg(path, file.errorString()));
    return parse(file.readAll());
}

MemoryRowSource CsvReader::parse(const QByteArray& bytes) {
    const QList<QStringList> all = records(decode(bytes));
    // Blank lines never become records, so an empty file or one of only line breaks fails here.
    if (all.isEmpty()) throw Error(QStringLiteral("数据文件是空的：第一行应为列名"));
    QStringList columns;
    // Names are trimmed, so " id " becomes "id", and a blank name is an error giving its 1-based
    // column.
    for (const QString& name : all.first()) columns.append(name.trimmed());
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).isEmpty()) throw Error(QStringLiteral("数据文件第 %1 列没有列名").arg(i + 1));
    }
    MemoryRowSource rows(columns);
    for (int r = 1; r < all.size(); ++r) {
        const QStringList& fields = all.at(r);
        // Too many fields is an error; a record with fewer is added as it is, shorter than the
        // column list. The number reported counts records, not file lines.
        if (fields.size() > columns.size()) {
            throw Error(QStringLiteral("数据文件第 %1 条记录有 %2 个值，但只有 %3 个列名")
                            .arg(r + 1)
                            .arg(fields.size())
                            .arg(columns.size()));
        }
        rows.addRow(QVariantList(fields.cbegin(), fields.cend()));
    }
    return rows;
}

QString CsvReader::decode(const QByteArray& bytes) {
    QByteArray data = bytes;
    // The UTF-8 byte-order mark is removed first so it does not end up in the first column's name.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    // Stateless decoding judges this buffer alone; any invalid sequence sets hasError and sends
    // the bytes on to GBK.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(data);
    if (!utf8.hasError()) return text;
    // GBK may be missing from the Qt build; isValid guards that case, which then ends in the error
    // below.
    QStringDecoder gbk("GBK");
    if (gbk.isValid()) {
        const QString decoded = gbk(data);
        if (!gbk.hasError()) return decoded;
    }
    throw Error(QStringLiteral("数据文件既不是 UTF-8 也不是 GBK 编码"));
}

QList<QStringList> CsvReader::records(const QString& text) {
    QList<QStringList> result;
    QStringList record;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    auto endField = [&] {
        record.append(field);
        field.clear();
        fieldStarted = false;
    };
    auto endRecord = [&] {
        endField();
        // A record of one empty field is a blank line and is skipped; a line holding only "" is
        // skipped too.
        if (!(record.size() == 1 && record.first().isEmpty())) result.append(record);
        record.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote is one literal quote; a single one ends the
                // quoting, and later characters still join the field, so "ab"c reads as abc.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field.append(c);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CRLF counts as one break; a lone CR or LF also ends a record.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
            endRecord();
        } else {
            field.append(c);
            fieldStarted = true;
        }
    }
    if (quoted) throw Error(QStringLiteral("数据文件结尾处有未闭合的引号"));
    // The last record needs no final line break; text that ends with one adds nothing more here.
    if (fieldStarted || !field.isEmpty() || !record.isEmpty()) endRecord();
    return result;
}

}  // namespace report
