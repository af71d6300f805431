#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace report {

// The two prescription forms a new database starts with, for A5 prescription paper:
// "门诊中西药处方" (western and patent drugs, one line per drug with the group bracket)
// and "门诊中草药处方" (herbs, three to a row). The files are schema/reports/<name>.rmf
// in the source tree; the library carries a copy, so a program needs no file beside it.
class DefaultTemplates {
public:
    static QString westernName();  // 门诊中西药处方
    static QString herbalName();   // 门诊中草药处方
    static QStringList names();

    // The template file's bytes (UTF-8 XML); empty for a name that is not a default.
    static QByteArray content(const QString& name);
    // The file name a template is kept under: the name with ".rmf".
    static QString fileName(const QString& name);
};

}  // namespace report
