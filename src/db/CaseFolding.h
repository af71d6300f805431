#pragma once

#include <QString>
#include <QStringView>

namespace db {

// Matching without regard to letter case, as the client-side filter does it. Letter case is folded
// one UTF-16 unit at a time (simple case folding), so a folded text keeps its length and positions;
// ASCII and CJK take the short way.
//
// The helpers a filter runs for every row and term (foldUnit, matchesAt and what is built on them)
// are inline here: they sit in the innermost loops of the LIKE matcher and the text comparisons,
// and a call per character or per row would show in the filter's speed. The others run once per
// filter or hold a longer loop of their own, and live in the source file; those called per row are
// declared pure and noexcept (they only read and cannot throw), so that their callers keep what
// they hold across the call and need no unwinding path for it.
namespace caseFolding {

inline char16_t foldUnit(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (c >= 0x3000 && c < 0xA000) return c;  // CJK symbols, kana and ideographs have no case
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

// The text with each unit folded; patterns and literals are folded once, when a filter is parsed.
QString foldText(QStringView text);

// True when text[at..] begins with the folded needle.
inline bool matchesAt(QStringView text, qsizetype at, QStringView foldedNeedle) {
    const QChar* hay = text.data() + at;
    for (qsizetype i = 0; i < foldedNeedle.size(); ++i) {
        if (foldUnit(hay[i].unicode()) != foldedNeedle[i].unicode()) return false;
    }
    return true;
}

inline bool startsWith(QStringView text, QStringView foldedPrefix) {
    return text.size() >= foldedPrefix.size() && matchesAt(text, 0, foldedPrefix);
}

inline bool endsWith(QStringView text, QStringView foldedSuffix) {
    return text.size() >= foldedSuffix.size() &&
           matchesAt(text, text.size() - foldedSuffix.size(), foldedSuffix);
}

inline bool equalsIgnoringCase(QStringView a, QStringView foldedB) {
    return a.size() == foldedB.size() && matchesAt(a, 0, foldedB);
}

// Negative, zero or positive as a sorts before, with or after b once both are folded.
Q_DECL_PURE_FUNCTION int compareIgnoringCase(QStringView a, QStringView b) noexcept;

// A folded piece of a pattern, with what a quick scan for its first character needs.
struct Needle {
    Needle() = default;
    explicit Needle(QString foldedText);

    QString folded;
    char16_t first = 0;
    char16_t firstOther = 0;  // the one other character that folds to first, or first itself
    bool quickScan = false;   // first and firstOther are the only characters that fold to first
};

// The first position of a needle whose quickScan holds, or -1.
inline qsizetype quickIndexOf(QStringView text, const Needle& needle) {
    const char16_t* data = text.utf16();
    const qsizetype last = text.size() - needle.folded.size();
    const QStringView rest = QStringView(needle.folded).sliced(1);
    for (qsizetype i = 0; i <= last; ++i) {
        if ((data[i] == needle.first || data[i] == needle.firstOther) && matchesAt(text, i + 1, rest))
            return i;
    }
    return -1;
}

// The first position of a non-empty needle, or -1.
Q_DECL_PURE_FUNCTION qsizetype indexOfFolded(QStringView text, const Needle& needle) noexcept;

}  // namespace caseFolding
}  // namespace db
