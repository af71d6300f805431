#pragma once

#include <QList>
#include <QSizeF>

#include "report/Primitive.h"

namespace report {

// One page of a prepared report: the sheet size in millimetres and its drawing steps.
struct PreparedPage {
    QSizeF size;
    QList<Primitive> primitives;

    bool landscape() const { return size.width() > size.height(); }
    bool operator==(const PreparedPage&) const = default;
};

}  // namespace report
