#include "db/LikePattern.h"

#include <QStringList>

namespace db {

using caseFolding::endsWith;
using caseFolding::equalsIgnoringCase;
using caseFolding::foldUnit;
using caseFolding::indexOfFolded;
using caseFolding::quickIndexOf;
using caseFolding::startsWith;

namespace {

// Backtracking over the last % seen; _ takes one character (a surrogate pair counts as one).
// Internal to this file with LikePattern::matches() its only caller, so the compiler folds it in
// there and a row tested against such a pattern costs one call, as with the other shapes.
bool matchesWildcards(QStringView text, QStringView pattern) {
    auto nextChar = [&text](qsizetype i) {
        return (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? i + 2
                                                                                                  : i + 1;
    };
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype star = -1;
    qsizetype resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'%') {
            star = ++p;
            resume = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'_' || foldUnit(text[t].unicode()) == pattern[p].unicode())) {
            t = pattern[p] == u'_' ? nextChar(t) : t + 1;
            ++p;
        } else if (star >= 0) {
            p = star;
            resume = nextChar(resume);
            t = resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'%') ++p;
    return p == pattern.size();
}

}  // namespace

LikePattern::LikePattern(QStringView pattern) {
    m_pattern = caseFolding::foldText(pattern);
    m_pattern.replace(QLatin1Char('*'), QLatin1Char('%'));
    if (m_pattern.contains(QLatin1Char('_'))) {
        m_shape = Shape::Wildcards;
        return;
    }
    if (!m_pattern.contains(QLatin1Char('%'))) {
        m_shape = Shape::Exact;
        return;
    }
    m_anchoredStart = !m_pattern.startsWith(QLatin1Char('%'));
    m_anchoredEnd = !m_pattern.endsWith(QLatin1Char('%'));
    for (const QString& piece : m_pattern.split(QLatin1Char('%'), Qt::SkipEmptyParts))
        m_pieces.emplace_back(piece);
    if (m_pieces.empty()) {
        m_shape = Shape::Anything;
        return;
    }
    m_needle = m_pieces.front();
    if (m_pieces.size() > 1)
        m_shape = Shape::Pieces;
    else if (m_anchoredStart)
        m_shape = Shape::Prefix;
    else if (m_anchoredEnd)
        m_shape = Shape::Suffix;
    else
        m_shape = m_needle.quickScan ? Shape::QuickContains : Shape::Contains;
}

// The first piece is anchored at the start and the last at the end when the pattern does not begin
// or end with %; the pieces between are taken at their first occurrence, which finds a match
// whenever there is one. Inline for the same reason as matchesWildcards().
inline bool LikePattern::matchesPieces(QStringView text) const {
    qsizetype begin = 0;
    qsizetype end = text.size();
    qsizetype first = 0;
    qsizetype last = qsizetype(m_pieces.size());
    if (m_anchoredStart) {
        const QString& piece = m_pieces.front().folded;
        if (!startsWith(text, piece)) return false;
        begin = piece.size();
        ++first;
    }
    if (m_anchoredEnd) {
        const QString& piece = m_pieces.back().folded;
        if (end - begin < piece.size() || !endsWith(text, piece)) return false;
        end -= piece.size();
        --last;
    }
    for (qsizetype i = first; i < last; ++i) {
        const qsizetype at = indexOfFolded(text.sliced(begin, end - begin), m_pieces[i]);
        if (at < 0) return false;
        begin += at + m_pieces[i].folded.size();
    }
    return true;
}

bool LikePattern::matches(QStringView text) const noexcept {
    switch (m_shape) {
        case Shape::Anything:
            return true;
        case Shape::Exact:
            return equalsIgnoringCase(text, m_pattern);
        case Shape::Prefix:
            return startsWith(text, m_needle.folded);
        case Shape::Suffix:
            return endsWith(text, m_needle.folded);
        case Shape::QuickContains:  // '%x%' as every list search writes it
            return quickIndexOf(text, m_needle) >= 0;
        case Shape::Contains:
            return indexOfFolded(text, m_needle) >= 0;
        case Shape::Pieces:
            return matchesPieces(text);
        case Shape::Wildcards:
            return matchesWildcards(text, m_pattern);
    }
    return false;
}

}  // namespace db
