/*
 * Stores and checks passwords as one text of four '$'-joined parts: algorithm name, iteration
 * count, Base64 salt, Base64 digest. hash() draws a random salt and formats a fresh digest at
 * kIterations, while verify() and isHashed() both go through parse(), which accepts only that
 * exact shape. When parse() fails, verify() compares plain text instead. verifyNothing() spends
 * one derivation at the default cost and discards it.
 */
#include "platform/PasswordHash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace platform {

namespace {

const QString kAlgorithm = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// A stored cost above this is refused rather than run: it would hang the login.
constexpr int kMaxIterations = 10'000'000;

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

// A wrong part count, algorithm name, non-numeric or out-of-range cost, bad Base64, empty salt or
// digest not 32 bytes returns false, possibly leaving *parsed partly filled.
bool parse(const QString& stored, Parsed* parsed) {
    const QStringList parts = stored.trimmed().split(u'$');
    if (parts.size() != 4 || parts[0] != kAlgorithm) return false;
    bool ok = false;
    parsed->iterations = parts[1].toInt(&ok);
    if (!ok || parsed->iterations < 1 || parsed->iterations > kMaxIterations) return false;
    // Decoding aborts on any invalid character, so a damaged text counts as unparsed rather than
    // being decoded short.
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto digest =
        QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !digest || salt.decoded.isEmpty() || digest.decoded.size() != kDigestBytes) return false;
    parsed->salt = *salt;
    parsed->digest = *digest;
    return true;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kDigestBytes);
}

// Every byte is looked at whatever the first difference, so the time says nothing about it.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QString format(int iterations, const QByteArray& salt, const QByteArray& digest) {
    return kAlgorithm + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) +
           u'$' + QString::fromLatin1(digest.toBase64());
}

}  // namespace

QString PasswordHash::hash(const QString& password) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return format(kIterations, salt, derive(password, salt, kIterations));
}

bool PasswordHash::verify(const QString& stored, const QString& typed) {
    Parsed parsed;
    // A text not in the digest format is compared as plain text: stored "abc " matches typed
    // "abc", not "ABC".
    if (!parse(stored, &parsed)) return stored.trimmed() == typed;
    return sameBytes(derive(typed, parsed.salt, parsed.iterations), parsed.digest);
}

bool PasswordHash::isHashed(const QString& stored) {
    Parsed parsed;
    return parse(stored, &parsed);
}

void PasswordHash::verifyNothing(const QString& typed) {
    // Built once; only the time of the derivation matters, its result is thrown away.
    static const QByteArray salt(kSaltBytes, '\0');
    (void)derive(typed, salt, kIterations);
}

}  // namespace platform
