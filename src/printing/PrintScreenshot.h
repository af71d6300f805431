#pragma once

#include <QString>
#include <QStringList>

// For `mzcf --screenshots`: prints a western and a herbal prescription of the demonstration
// clinic through the print window, on the shared connection's (demonstration) database,
// and saves the window as DIR/TForm_PRINT.png (western form) and DIR/TForm_PRINT_herbal.png,
// and the dialogs it opens as DIR/QPrintDialog.png and DIR/QFileDialog.png (save as).
// Returns the files saved; one that could not be saved is missing from the list.
QStringList printScreenshots(const QString& dir);

// For `mzcf --screenshots`: the report designer as 设计 in the template store window opens
// it, on each stored form of the demonstration database: DIR/ReportDesigner_western.png and
// DIR/ReportDesigner_herbal.png; the western form over a picture of pre-printed paper
// (DIR/ReportDesigner_background.png); and with a text chosen and its properties shown
// (DIR/ReportDesigner_selection.png). Returns the files saved.
QStringList designerScreenshots(const QString& dir);
