#pragma once

#include <QMarginsF>
#include <QSizeF>

namespace report {

// Paper and margins in millimetres. `size` is the sheet as it lies for printing: a
// landscape page is wider than tall.
struct PageSetup {
    QSizeF size{148, 210};  // A5
    bool landscape = false;
    QMarginsF margins{8, 8, 8, 8};

    double contentWidth() const { return size.width() - margins.left() - margins.right(); }
    double contentHeight() const { return size.height() - margins.top() - margins.bottom(); }
};

}  // namespace report
