// Fuzz target: the client-side filter of the data sets. The input is a filter text, parsed
// against the columns of the drug catalogue as the lists name them; a text that parses is
// evaluated on a few typical rows. Text after a U+0001 character (if any) becomes the text of
// every text column of one more row, so that the LIKE matcher also meets arbitrary data. The
// filter text (less the part after U+0001) is also taken as a LIKE pattern and as a literal, and
// the matches on that data are checked against a plain reference matcher.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "db/Error.h"
#include "db/FilterExpression.h"

using db::FilterExpression;
using db::ValueKind;

namespace {

struct Column {
    QString name;
    ValueKind kind;
};

const QList<Column>& columns() {
    static const QList<Column> list = [] {
        // The columns the windows' search filters name, then one of each other kind.
        QList<Column> all;
        for (const char* name : {"YPMC", "DM", "PYM", "ZDYM", "YPBM", "YYFS", "ZXPL", "MBBH", "MBMC", "MZZD",
                                 "MZNAME", "MZADDRESS", "MZTEL", "药品名称", "代码", "拼音码", "自定义码",
                                 "药品别名", "收费项目", "收费代码", "药品 名称"})
            all.append({QString::fromUtf8(name), ValueKind::Text});
        all.append({QStringLiteral("LSDJ"), ValueKind::Float});
        all.append({QStringLiteral("SL"), ValueKind::Integer});
        all.append({QStringLiteral("CreateDate"), ValueKind::DateTime});
        all.append({QStringLiteral("UseFlag"), ValueKind::Boolean});
        return all;
    }();
    return list;
}

int columnIndex(const QString& name) {
    for (qsizetype i = 0; i < columns().size(); ++i)
        if (columns()[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

ValueKind columnKind(int column) {
    return columns().at(column).kind;
}

// A row whose columns of each kind take the given values.
QList<QVariant> row(const QVariant& text, const QVariant& number, const QVariant& integer, const QVariant& dateTime,
                    const QVariant& boolean) {
    QList<QVariant> values;
    for (const Column& column : columns()) {
        switch (column.kind) {
            case ValueKind::Text:
                values.append(text);
                break;
            case ValueKind::Float:
                values.append(number);
                break;
            case ValueKind::Integer:
                values.append(integer);
                break;
            case ValueKind::DateTime:
                values.append(dateTime);
                break;
            case ValueKind::Boolean:
                values.append(boolean);
                break;
        }
    }
    return values;
}

const QList<QList<QVariant>>& fixedRows() {
    static const QList<QList<QVariant>> rows = {
        row(QStringLiteral("阿莫西林胶囊"), 12.5, 3, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), true),
        row(QStringLiteral("AMXLJN"), -0.25, -1, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), false),
        // NULL in every column, as a new row shows it.
        row(QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<double>()),
            QVariant(QMetaType::fromType<int>()), QVariant(QMetaType::fromType<QDateTime>()),
            QVariant(QMetaType::fromType<bool>())),
        // Values of another type than the column's, as a driver may give them.
        row(42, QStringLiteral("7.25"), QStringLiteral("x"), QStringLiteral("2024-03-05 14:07:09"),
            QStringLiteral("true")),
        row(QStringLiteral("Kk\u212A\u017Fs\U0001F600_%"), 1e308, 0, QDateTime(), QVariant()),
    };
    return rows;
}

// Code points with letter case folded; characters outside the BMP keep their case, as the filter
// folds one UTF-16 unit at a time.
QList<uint> folded(const QString& text) {
    QList<uint> points = text.toUcs4();
    for (uint& c : points)
        if (c <= 0xFFFF) c = QChar::toCaseFolded(c);
    return points;
}

// LIKE by the book, as a table over pattern and text positions: % and * take any run, _ one
// character, anything else itself without regard to case.
bool likeReference(const QString& pattern, const QString& text) {
    const QList<uint> p = folded(pattern);
    const QList<uint> t = folded(text);
    std::vector<char> row(t.size() + 1, 0);  // row[j]: p[0..i) matches t[0..j)
    row[0] = 1;
    for (const uint c : p) {
        std::vector<char> next(t.size() + 1, 0);
        const bool any = c == U'%' || c == U'*';
        if (any) next[0] = row[0];
        for (qsizetype j = 1; j <= t.size(); ++j) {
            if (any)
                next[j] = row[j] || next[j - 1];
            else
                next[j] = row[j - 1] && (c == U'_' || c == t[j - 1]);
        }
        row = std::move(next);
    }
    return row[t.size()];
}

// "YPMC LIKE 'pattern'" on a row whose YPMC holds value must agree with likeReference, and
// "YPMC = 'pattern'" with a comparison of the folded texts.
void checkAgainstReference(const QString& pattern, const QString& value) {
    if (pattern.size() * value.size() > 200000) return;  // keeps the table small
    QString quoted = pattern;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    const QList<QVariant> values = row(value, 0.0, 0, QDateTime(), false);
    const auto like = FilterExpression::parse(QStringLiteral("YPMC LIKE '%1'").arg(quoted), columnIndex, columnKind);
    if (like.matches(values) != likeReference(pattern, value)) std::abort();
    const auto equal = FilterExpression::parse(QStringLiteral("YPMC = '%1'").arg(quoted), columnIndex, columnKind);
    if (equal.matches(values) != (folded(pattern) == folded(value))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf(QChar(1));
    const QString text = split < 0 ? input : input.left(split);
    const QString value = split < 0 ? text : input.mid(split + 1);
    checkAgainstReference(text, value);

    FilterExpression filter;
    try {
        filter = FilterExpression::parse(text, columnIndex, columnKind);
    } catch (const db::Error& error) {
        if (error.message().isEmpty()) std::abort();  // every refusal says why
        return 0;
    }
    if (filter.isEmpty() != text.trimmed().isEmpty()) std::abort();
    for (const QList<QVariant>& row : fixedRows()) filter.matches(row);
    filter.matches(row(value, value.toDouble(), value.size(),
                       QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd hh:mm:ss")), value.isEmpty()));
    return 0;
}
