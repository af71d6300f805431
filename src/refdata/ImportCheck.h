#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "db/ValueKind.h"
#include "export/ImportTable.h"

// Sorts the rows of a file to import into a reference table into those that will be added
// and those refused, with the reason. The file's columns are matched to the table's by
// their titles as the grid shows them; other titles are ignored. A row is refused when
// its name is empty, a number column holds no number, a column with a fixed word list holds
// another word, or its code is already in the table or on an earlier row of the file that
// is added. Cells are taken trimmed: blanks around a spreadsheet's text are not data.
class ImportCheck {
public:
    // One column of the table: its title, the kind of its values and, when it only takes
    // fixed words, those words.
    struct Column {
        QString title;
        db::ValueKind kind = db::ValueKind::Text;
        QStringList words = {};
    };

    struct Refused {
        int number = 0;     // the row's number in the file (the titles are row 1)
        QStringList cells;  // per column of the table, as in Result::added
        QString reason;
    };

    struct Result {
        QStringList ignoredTitles;  // titles of the file that name no column of the table
        QStringList matchedTitles;  // the table's titles the file has, in the table's order
        // Per row to add: one text per column of the table, trimmed, empty where the file
        // has no such column.
        std::vector<QStringList> added;
        std::vector<int> addedNumbers;
        std::vector<Refused> refused;
    };

    // `codeTitle` names the column whose values must be new (an empty text is no code);
    // `nameTitle` the column that must not be empty; `presentCodes` the codes the table holds.
    ImportCheck(QList<Column> columns, QString codeTitle, QString nameTitle, QSet<QString> presentCodes);

    const QList<Column>& columns() const { return m_columns; }

    // Throws platform::UserError when the file has no column titled like the name column.
    Result check(const exporting::ImportTable& file) const;

private:
    // Per column of the table, the file's column that fills it, or -1.
    QList<int> sourcesOf(const QStringList& fileTitles) const;
    QStringList problemsOf(const QStringList& cells) const;
    QString codeProblem(const QString& code, const QHash<QString, int>& codesInFile) const;

    QList<Column> m_columns;
    QString m_codeTitle;
    QString m_nameTitle;
    QSet<QString> m_presentCodes;
};
