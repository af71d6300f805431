#pragma once

#include <QByteArray>
#include <QString>

#include "export/ExportTable.h"

namespace exporting {

// Plain text: UTF-8 with a byte-order mark, one line per row (the titles first), the
// cells of a row separated by tab characters, lines ended by CR LF. A tab or line break
// inside a cell becomes a blank, so that every row stays one line of the same columns.
class TextWriter {
public:
    TextWriter() = delete;

    static QByteArray build(const ExportTable& table);
    static void write(const ExportTable& table, const QString& fileName);
};

}  // namespace exporting
