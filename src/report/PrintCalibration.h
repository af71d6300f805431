#pragma once

#include <QPointF>

namespace report {

// How far a printer misses the paper: the form is shifted by `offsetMm` (right and down)
// and scaled by `scalePercent` about the paper's top-left corner. Printers only: the
// preview, PDF and JPEG show the form where the template puts it.
struct PrintCalibration {
    QPointF offsetMm;
    double scalePercent = 100.0;

    double scale() const { return scalePercent / 100.0; }
    bool operator==(const PrintCalibration&) const = default;
};

}  // namespace report
