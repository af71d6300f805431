#pragma once

#include <QPageLayout>
#include <QString>

#include "report/PreparedReport.h"

namespace printing {

// The page "打印测试页" prints: a millimetre grid over the whole sheet (a stronger line
// every 5 mm, a numbered one every 10 mm) and the outline of the form where the form is
// drawn. Printed with a calibration, the grid shows how far the printer still misses: the
// numbered lines should lie that many millimetres from the paper's edges.
class CalibrationPage {
public:
    static report::PreparedReport build(const QString& form, const QPageLayout& paper, const QSizeF& formSize);
};

}  // namespace printing
