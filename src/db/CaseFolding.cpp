/*
 * Case-insensitive comparison and search over UTF-16 code units, with each unit folded by foldUnit
 * on its own. Needle holds text already folded and decides whether quickIndexOf may scan for its
 * first unit.
 */
#include "db/CaseFolding.h"

#include <algorithm>
#include <array>
#include <utility>

namespace db::caseFolding {

namespace {

// True for the ASCII characters that some non-ASCII character folds to (k from the Kelvin sign,
// s from the long s).
bool hasNonAsciiPreimage(char16_t ascii) {
    // Built once, on the first call, by folding every unit from U+0080 to U+FFFF.
    static const std::array<bool, 128> table = [] {
        std::array<bool, 128> found{};
        for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
            const char16_t folded = foldUnit(char16_t(c));
            if (folded < 0x80) found[folded] = true;
        }
        return found;
    }();
    return table[ascii];
}

}  // namespace

QString foldText(QStringView text) {
    QString folded(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(folded.data());
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = foldUnit(text[i].unicode());
    return folded;
}

int compareIgnoringCase(QStringView a, QStringView b) noexcept {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = foldUnit(a[i].unicode());
        const char16_t y = foldUnit(b[i].unicode());
        if (x != y) return x < y ? -1 : 1;
    }
    // When one string is a prefix of the other, the shorter sorts first, so "ab" against "ABC"
    // gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

Needle::Needle(QString foldedText) : folded(std::move(foldedText)) {
    if (folded.isEmpty()) return;
    first = folded[0].unicode();
    // A quick scan is used only when the first unit's matches are known: an ASCII unit that no
    // non-ASCII unit folds to, with firstOther as its upper case ('a' gives 'A'), or a unit from
    // U+3000 to U+9FFF, taken as its own only match.
    if (first < 0x80 && !hasNonAsciiPreimage(first)) {
        quickScan = true;
        firstOther = (first >= u'a' && first <= u'z') ? char16_t(first - 32) : first;
    } else if (first >= 0x3000 && first < 0xA000) {
        quickScan = true;
        firstOther = first;
    }
}

qsizetype indexOfFolded(QStringView text, const Needle& needle) noexcept {
    if (needle.quickScan) return quickIndexOf(text, needle);
    const char16_t* data = text.utf16();
    // A needle longer than the text makes last negative, so the loop is skipped and -1 is
    // returned.
    const qsizetype last = text.size() - needle.folded.size();
    const QStringView rest = QStringView(needle.folded).sliced(1);
    for (qsizetype i = 0; i <= last; ++i) {
        // Only the text side is folded here, so the needle must already be folded, for example by
        // foldText.
        if (foldUnit(data[i]) == needle.first && matchesAt(text, i + 1, rest)) return i;
    }
    return -1;
}

}  // namespace db::caseFolding
