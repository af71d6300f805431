#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace report {

// What a text of a prescription form can refer to, with its meaning in Chinese: the
// columns the print gives each row, the variables the print window answers, and the
// engine's built-ins.
class FieldCatalog {
public:
    struct Field {
        QString name;     // as written between [ and ]
        QString caption;  // its meaning, shown beside it
    };

    // The columns of the rows `columns` (a data set's), with the meanings the catalog knows.
    static QList<Field> columns(const QStringList& columns);
    static QList<Field> variables();
    static QList<Field> builtIns();
    // The meaning of a column or variable name; empty when unknown.
    static QString caption(const QString& name);
};

}  // namespace report
