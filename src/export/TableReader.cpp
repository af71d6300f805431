/*
 * Chooses an import reader by the file's first bytes. A match with one signature goes to the Excel
 * 97-2003 reader, which opens the file again by name. A match with the other passes the bytes
 * already read to the Excel 2007 reader. Everything else, an empty file included, goes to the text
 * parser.
 */
#include "export/TableReader.h"

#include <QDir>
#include <QFile>

#include "export/CsvTableReader.h"
#include "export/Error.h"
#include "export/XlsTableReader.h"
#include "export/XlsxTableReader.h"

namespace exporting {

namespace {

const QByteArray kCompoundDocument("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const QByteArray kZipArchive("PK\x03\x04", 4);

}  // namespace

ImportTable TableReader::read(const QString& fileName) {
    const QByteArray bytes = contents(fileName);
    if (bytes.startsWith(kCompoundDocument)) return XlsTableReader::read(fileName);
    if (bytes.startsWith(kZipArchive)) return XlsxTableReader::parse(bytes, fileName);
    return CsvTableReader::parse(bytes);
}

QByteArray TableReader::contents(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法读取文件 %1：%2")
                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return file.readAll();
}

}  // namespace exporting
