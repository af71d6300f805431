#pragma once

#include <QString>

namespace platform {

// The text of a number as the grids show it (and as an imported number cell is read): the
// shortest plain form (12, 0.25, 1234567.5), never an exponent, at most 15 significant digits
// so that a value stored as 0.30000000000000004 reads 0.3.
class NumberText {
public:
    NumberText() = delete;

    static QString of(double value);
};

}  // namespace platform
