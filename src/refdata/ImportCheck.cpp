/*
 * Sorts an import file's rows into those to add and those to refuse, each with its reason. check
 * first maps each table column to the file column with the same trimmed title, then builds one
 * trimmed cell per table column for every row. problemsOf judges each cell on its own, and
 * codeProblem judges the code against the table and the rows already accepted. A refused row does
 * not record its code, so it never blocks a later row.
 */
#include "refdata/ImportCheck.h"

#include <QHash>
#include <algorithm>
#include <utility>

#include "db/Error.h"
#include "db/Values.h"
#include "platform/UserError.h"

namespace {

// Only these two kinds are tried by conversion; any other kind passes unless it has a word list.
bool isNumeric(db::ValueKind kind) {
    return kind == db::ValueKind::Integer || kind == db::ValueKind::Float;
}

// Whether the text stores in a column of the kind, as the grid would store it when typed.
bool converts(const QString& text, db::ValueKind kind, const QString& title) {
    // Only db::Error counts as "does not convert"; any other exception from fromText propagates to
    // the caller.
    try {
        db::values::fromText(text, kind, title);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

QString quoted(const QString& text) {
    return QStringLiteral("“") + text + QStringLiteral("”");
}

}  // namespace

ImportCheck::ImportCheck(QList<Column> columns, QString codeTitle, QString nameTitle,
                         QSet<QString> presentCodes)
    : m_columns(std::move(columns)),
      m_codeTitle(std::move(codeTitle)),
      m_nameTitle(std::move(nameTitle)),
      m_presentCodes(std::move(presentCodes)) {}

// The first file column with a matching trimmed title wins, and a later duplicate title is left
// unused.
QList<int> ImportCheck::sourcesOf(const QStringList& fileTitles) const {
    QList<int> sources;
    for (const Column& column : m_columns) {
        int source = -1;
        for (int i = 0; i < fileTitles.size() && source < 0; ++i)
            if (fileTitles.at(i).trimmed() == column.title) source = i;
        sources.append(source);
    }
    return sources;
}

ImportCheck::Result ImportCheck::check(const exporting::ImportTable& file) const {
    const QList<int> sources = sourcesOf(file.titles);
    Result result;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (sources.at(c) >= 0) result.matchedTitles.append(m_columns.at(c).title);
        // Only a missing name column aborts the whole import; if no column is titled like
        // m_nameTitle, this never throws.
        if (m_columns.at(c).title == m_nameTitle && sources.at(c) < 0)
            throw platform::UserError(QStringLiteral("文件的第一行没有%1列，无法导入：第一行应为表格的列标题")
                                          .arg(quoted(m_nameTitle)));
    }
    // A file column no table column reads is reported as ignored; this includes a duplicate of a
    // title already matched, while blank titles are skipped.
    for (int i = 0; i < file.titles.size(); ++i)
        if (!sources.contains(i) && !file.titles.at(i).trimmed().isEmpty())
            result.ignoredTitles.append(file.titles.at(i).trimmed());

    // If no column carries m_codeTitle, this is m_columns.size(), so cells.value returns an empty
    // text and no code check happens.
    const int codeColumn = int(std::find_if(m_columns.begin(), m_columns.end(),
                                            [&](const Column& c) { return c.title == m_codeTitle; }) -
                               m_columns.begin());
    QHash<QString, int> codesInFile;  // code -> number of the row that added it
    for (const exporting::ImportTable::Row& row : file.rows) {
        QStringList cells;
        // value() gives an empty text when a row is shorter than the titles row, so short rows
        // read as blanks.
        for (int source : sources) cells.append(source >= 0 ? row.cells.value(source).trimmed() : QString());
        QStringList problems = problemsOf(cells);
        const QString code = cells.value(codeColumn);
        if (const QString problem = codeProblem(code, codesInFile); !problem.isEmpty())
            problems.append(problem);
        if (!problems.isEmpty()) {
            result.refused.push_back(Refused{row.number, cells, problems.join(QStringLiteral("；"))});
            continue;
        }
        // Codes are recorded only for added rows. Example: rows 2 and 3 both hold A01, so row 3 is
        // refused with "与第2行重复"; if row 2 had been refused, row 3 would be added.
        if (!code.isEmpty()) codesInFile.insert(code, row.number);
        result.added.push_back(cells);
        result.addedNumbers.push_back(row.number);
    }
    return result;
}

// What is wrong with a row's values, each column on its own; empty when nothing is.
QStringList ImportCheck::problemsOf(const QStringList& cells) const {
    QStringList problems;
    for (int c = 0; c < m_columns.size(); ++c) {
        const Column& column = m_columns.at(c);
        const QString& text = cells.at(c);
        // An empty cell is an error only in the name column; other columns may be left blank.
        if (text.isEmpty()) {
            if (column.title == m_nameTitle) problems.append(QStringLiteral("缺少%1").arg(column.title));
        } else if (isNumeric(column.kind) && !converts(text, column.kind, column.title)) {
            const QString expected =
                column.kind == db::ValueKind::Integer ? QStringLiteral("整数") : QStringLiteral("数字");
            problems.append(QStringLiteral("%1%2不是%3").arg(column.title, quoted(text), expected));
        } else if (!column.words.isEmpty() && !column.words.contains(text)) {
            problems.append(QStringLiteral("%1%2不在可选值（%3）中")
                                .arg(column.title, quoted(text), column.words.join(QStringLiteral("、"))));
        }
    }
    return problems;
}

// A code already in the table is reported before a duplicate in the file, so a row gets at most
// one code reason.
QString ImportCheck::codeProblem(const QString& code, const QHash<QString, int>& codesInFile) const {
    if (code.isEmpty()) return {};
    if (m_presentCodes.contains(code)) return QStringLiteral("%1%2已存在").arg(m_codeTitle, quoted(code));
    if (const auto earlier = codesInFile.constFind(code); earlier != codesInFile.constEnd())
        return QStringLiteral("%1%2与第%3行重复").arg(m_codeTitle, quoted(code)).arg(earlier.value());
    return {};
}
