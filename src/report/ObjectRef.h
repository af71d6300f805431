#pragma once

#include <QList>

namespace report {

// An object of a template by position: the band's index in ReportTemplate::bands and the
// object's index in that band.
struct ObjectRef {
    int band = -1;
    int object = -1;

    bool operator==(const ObjectRef&) const = default;
    auto operator<=>(const ObjectRef&) const = default;
};

using ObjectRefs = QList<ObjectRef>;

}  // namespace report
