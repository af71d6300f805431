/*
 * Tests the db Base64 encoder and decoder against each other and against fixed expectations: the
 * seven standard vectors in both directions plus a check of '+' and '/', the CRLF breaks the
 * encoder puts after every 76 characters, the characters the decoder skips and how it treats short
 * or missing padding, and round trips of binary data at lengths around padding and line
 * boundaries.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "db/Base64.h"

using db::base64Decode;
using db::base64Encode;

TEST(Base64, Rfc4648Vectors) {
    const QList<QPair<QByteArray, QString>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(base64Encode(bytes), text) << bytes.toStdString();
        EXPECT_EQ(base64Decode(text), bytes) << text.toStdString();
    }
    // fb ff splits into the six-bit groups 111110, 111111 and 1111 padded with two zero bits, so
    // it maps to values 62, 63 and 60 plus one '=', which pins index 62 to '+' and 63 to '/'.
    EXPECT_EQ(base64Encode(QByteArray::fromHex("fbff")), "+/8=");
}

TEST(Base64, BreaksLinesAfterEvery76Characters) {
    // 57 bytes are 19 three-byte groups, giving 76 characters, one full line; 58 bytes need 20
    // groups, 80 characters, so 76 then 4; 115 bytes give 39 groups, 156 characters, split 76, 76,
    // 4.
    const struct {
        qsizetype bytes;
        QList<qsizetype> lineLengths;
    } cases[] = {
        {57, {76}},  // the longest single line
        {58, {76, 4}},
        {114, {76, 76}},  // no line break after the last line
        {115, {76, 76, 4}},
    };
    for (const auto& c : cases) {
        const QString text = base64Encode(QByteArray(c.bytes, 'x'));
        const QStringList lines = text.split("\r\n");
        QList<qsizetype> lengths;
        for (const QString& line : lines) lengths.append(line.size());
        EXPECT_EQ(lengths, c.lineLengths) << c.bytes;
        EXPECT_FALSE(text.endsWith("\r\n"));
        EXPECT_EQ(text.count(u'\n'), text.count(u'\r'));
    }
}

TEST(Base64, DecodingSkipsEverythingOutsideTheAlphabet) {
    const QList<QPair<QString, QByteArray>> cases = {
        {"Zm9v\r\nYmFy", "foobar"},
        {" Zm 9v\tYm\nFy \r\n", "foobar"},
        {"Zm9v*YmE=\r\n", "fooba"},
        {"中Zm9v文YmFy", "foobar"},
        {"Zm9vYg", "foob"},    // final group of two characters without padding
        {"Zm9vYmE", "fooba"},  // final group of three
        {"Zm9vY", "foo"},      // a lone character carries no whole byte
        {"====", ""},
        {"", ""},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(base64Decode(text), bytes) << text.toStdString();
}

TEST(Base64, BinaryDataRoundTrips) {
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i) bytes.append(char((i * 37 + i / 256) & 0xff));
    for (const qsizetype length : {1, 2, 3, 56, 57, 58, 255, 256, 1000}) {
        const QByteArray part = bytes.left(length);
        const QString text = base64Encode(part);
        EXPECT_EQ(base64Decode(text), part) << length;
    }
}
