#pragma once

#include <QString>

namespace refdata {

// For `mzcf --screenshots`: the common-diagnosis, common-address and patient lookup windows
// on the shared connection's (demonstration) database, saved as DIR/TForm_DIAGNOSIS.png,
// DIR/TForm_ADDRESS.png and DIR/TForm_HZXXCX.png. The patient lookup is pictured with a
// week of prescriptions that are written for the picture only and rolled back after it.
void pickerScreenshots(const QString& dir);

}  // namespace refdata
