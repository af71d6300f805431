#pragma once

#include <QByteArray>
#include <QString>

#include "export/ExportTable.h"

namespace exporting {

// An RTF document holding one bordered table: the column titles in bold as the heading
// row (repeated on every page), then one table row per grid row. Every character outside
// ASCII is written as a \uN? escape, so Chinese reaches any word processor intact whatever
// its code page; the face is 宋体. Column widths follow the grid; a table wider than a
// portrait page is set on a landscape page, and one wider still is narrowed to fit it.
class RtfWriter {
public:
    RtfWriter() = delete;

    static QByteArray build(const ExportTable& table);
    static void write(const ExportTable& table, const QString& fileName);

    // The text as RTF: \ { } escaped, characters outside ASCII as \uN?, line breaks as \line.
    static QString escape(const QString& text);
};

}  // namespace exporting
