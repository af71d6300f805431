#include "db/Base64.h"

namespace db {

namespace {

constexpr qsizetype kLineLength = 76;

bool inAlphabet(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' ||
           c == u'/';
}

}  // namespace

QString base64Encode(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    lines.reserve(encoded.size() + encoded.size() / kLineLength * 2);
    for (qsizetype at = 0; at < encoded.size(); at += kLineLength) {
        if (at > 0) lines += "\r\n";
        lines += QByteArrayView(encoded).sliced(at, qMin(kLineLength, encoded.size() - at));
    }
    return QString::fromLatin1(lines);
}

QByteArray base64Decode(const QString& text) {
    // Only alphabet characters are kept, so the decoder sees whole groups and a short
    // final group; "=" anywhere, line breaks and stray characters drop out here.
    QByteArray clean;
    clean.reserve(text.size());
    for (const QChar c : text)
        if (inAlphabet(c.unicode())) clean += char(c.unicode());
    return QByteArray::fromBase64(clean);
}

}  // namespace db
