#pragma once

#include <QString>
#include <QStringView>
#include <vector>

#include "db/CaseFolding.h"

namespace db {

// A LIKE pattern of the client-side filter: % and * stand for any run of characters, _ for one
// character (a surrogate pair counts as one), anything else for itself without regard to letter
// case. Patterns without _ are split at the wildcards into pieces found in order; the common shapes
// get their own path.
class LikePattern {
public:
    explicit LikePattern(QStringView pattern);

    // One call per row and term: the call costs little beside the scan it makes, and the scan's
    // per-character helpers (CaseFolding.h) are inline in it. Declared pure and noexcept (it only
    // reads and cannot throw) so that the filter's nodes, in another source file, keep what they
    // hold across the call and need no unwinding path for it.
    Q_DECL_PURE_FUNCTION bool matches(QStringView text) const noexcept;

private:
    enum class Shape { Anything, Exact, Prefix, Suffix, QuickContains, Contains, Pieces, Wildcards };

    bool matchesPieces(QStringView text) const;

    Shape m_shape = Shape::Anything;
    QString m_pattern;
    caseFolding::Needle m_needle;  // the first piece
    std::vector<caseFolding::Needle> m_pieces;
    bool m_anchoredStart = false;
    bool m_anchoredEnd = false;
};

}  // namespace db
