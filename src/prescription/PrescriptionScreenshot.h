#pragma once

#include <QString>

// For `mzcf --screenshots`: opens the prescription window on the shared connection's
// (demonstration) database, writes a prescription of western drugs and herbs into it as
// a doctor would, and saves the window as DIR/TForm_CFLR.png. Returns the file saved, or
// an empty text when it could not be saved.
QString prescriptionScreenshot(const QString& dir);
