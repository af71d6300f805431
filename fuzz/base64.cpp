// Fuzz target: the Base64 of the configuration file's password and of the stored report
// templates. Any text decodes without fault; any bytes come back whole from their encoding,
// in lines of at most 76 characters.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "db/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    db::base64Decode(QString::fromUtf8(bytes));
    db::base64Decode(QString::fromLatin1(bytes));

    const QString encoded = db::base64Encode(bytes);
    if (db::base64Decode(encoded) != bytes) std::abort();
    for (const QString& line : encoded.split(QStringLiteral("\r\n")))
        if (line.size() > 76) std::abort();
    return 0;
}
