#include "report/BackgroundPicture.h"

#include "report/Units.h"

namespace report {

namespace {
// A picture that carries no resolution is taken as scanned at 200 dpi.
constexpr double kDefaultDotsPerMm = 200.0 / kMmPerInch;
}  // namespace

QSizeF BackgroundPicture::sizeMm() const {
    if (image.isNull()) return {};
    const double perMmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() / 1000.0 : kDefaultDotsPerMm;
    const double perMmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() / 1000.0 : kDefaultDotsPerMm;
    return QSizeF(image.width() / perMmX * scale, image.height() / perMmY * scale);
}

}  // namespace report
