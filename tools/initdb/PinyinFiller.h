#pragma once
// Fills the empty pinyin codes of an existing database from the names beside them, for a
// clinic that imported its catalogue or dictionaries without codes.
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace initdb {

class PinyinFiller {
public:
    struct Filled {
        QString list;  // the list's name as the reference window shows it ("药品")
        int rows = 0;
    };

    explicit PinyinFiller(QSqlDatabase database);

    // Every row whose code is empty or blank and whose name gives initials gets them; codes
    // already there stay. All in one transaction. Throws db::Error; nothing is kept then.
    QList<Filled> fill();

private:
    struct List {
        const char* title;
        const char* table;
        const char* name;
        const char* code;
    };
    static const List kLists[];

    QStringList namesWithoutCode(const List& list);
    int fillList(const List& list, const QStringList& names);

    QSqlDatabase m_db;
};

}  // namespace initdb
