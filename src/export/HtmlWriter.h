#pragma once

#include <QByteArray>
#include <QString>

#include "export/ExportTable.h"

namespace exporting {

// An HTML page in UTF-8 (declared in the page) holding one table: the column titles as
// its head, then one table row per grid row; numbers are aligned right.
class HtmlWriter {
public:
    HtmlWriter() = delete;

    static QByteArray build(const ExportTable& table);
    static void write(const ExportTable& table, const QString& fileName);
};

}  // namespace exporting
