#pragma once

#include <QString>

namespace platform {

// Passwords as MZ_User.PassWord keeps them: a salted, slow PBKDF2-HMAC-SHA256 digest in one
// text that names its algorithm and cost, "pbkdf2-sha256$<iterations>$<salt>$<digest>" (salt
// and digest in Base64), so that the cost can be raised later without breaking stored rows.
// A row written before passwords were hashed holds the password itself; verify() still
// accepts it, and the login replaces it with a digest.
class PasswordHash {
public:
    PasswordHash() = delete;

    // Iterations of new digests: about 85 ms for one login on the development machine (two
    // cores), still under 300 ms while both are busy with a build.
    static constexpr int kIterations = 50000;

    // A new digest of `password` with a fresh random salt; two calls never give the same text.
    static QString hash(const QString& password);

    // Whether `typed` is the password `stored` holds. A digest is compared in constant time;
    // a plain-text row is compared exactly (letter case matters) after trimming the stored
    // text, a NULL read as an empty text.
    static bool verify(const QString& stored, const QString& typed);

    // Whether `stored` is a digest of this format (rather than a plain-text password).
    static bool isHashed(const QString& stored);

    // Spends the time of one verify() against a digest, for a user who does not exist, so
    // that the answer takes as long whether the name is known or not.
    static void verifyNothing(const QString& typed);
};

}  // namespace platform
