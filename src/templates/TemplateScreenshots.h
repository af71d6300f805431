#pragma once

#include <QString>
#include <QStringList>

// For `mzcf --screenshots`: on the shared connection's (demonstration) database, writes a
// prescription of western drugs and herbs in the prescription window, saves its two
// groups as templates through the save-as-template window (pictured as
// DIR/TForm_CFMBSAVE.png before its first save), then opens the template window on the
// first template with every line marked (DIR/TForm_CFMB.png). Returns the files saved.
QStringList templateScreenshots(const QString& dir);
