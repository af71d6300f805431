#pragma once

#include <QHashFunctions>
#include <QString>

namespace report {

// A font as a template names it and as a prepared report keeps it: family, size in
// points and style. In a prepared report the family is the installed face the text was
// measured with.
struct FontSpec {
    QString family;
    double size = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec&) const = default;
};

inline size_t qHash(const FontSpec& font, size_t seed = 0) {
    return qHashMulti(seed, font.family, font.size, font.bold, font.italic, font.underline);
}

}  // namespace report
