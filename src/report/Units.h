#pragma once

namespace report {

// Layout and replay work in hundredths of a millimetre: fonts are sized in these units
// (whole pixels of a 2540-dpi device), so text is measured and drawn with the same glyph
// advances whatever the output device.
inline constexpr double kUnitsPerMm = 100.0;
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kPointsPerInch = 72.0;

inline constexpr double pointsToMm(double points) {
    return points * kMmPerInch / kPointsPerInch;
}
inline constexpr double dpiToPxPerMm(double dpi) {
    return dpi / kMmPerInch;
}

}  // namespace report
