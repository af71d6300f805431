#pragma once

#include <QByteArray>
#include <QString>

namespace db {

// Base64 as the configuration file and the report template store keep it: the standard
// alphabet, "=" filling an incomplete last group, and a CR LF after every 76 characters
// of output (none after the last line), as MIME does.
QString base64Encode(const QByteArray& bytes);

// Decodes Base64 text, skipping every character outside the alphabet (line breaks,
// blanks, stray characters) and the trailing "=". A final group of two or three
// characters gives one or two bytes.
QByteArray base64Decode(const QString& text);

}  // namespace db
