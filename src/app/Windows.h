#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace app {

// Every window reached from the login window and the main window is opened here: each
// function creates the window anew, sets its global instance to it and shows it modally
// through ui::execModal, so the opener waits until it is closed.

void openPrescriptionWindow(QWidget* parent);    // TForm_CFLR
void openReferenceDataWindow(QWidget* parent);   // TForm_NewXtwh, for maintainers only
void openTemplateWindow(QWidget* parent);        // TForm_CFMB
void openReportTemplateWindow(QWidget* parent);  // TForm_UpdateFrx, for maintainers only
void openHospitalNameWindow(QWidget* parent);    // TForm_RegYYMC
void openPasswordChange(QWidget* parent);        // TForm_Xgmm, open to every user
void openAboutBox(QWidget* parent);              // TForm_About
bool openConnectionSettings(QWidget* parent);    // TForm_SJKLJPZ; true when it switched the connection

// Told the class name of each window asked for, before it is created (for tests, which
// see here which opener a menu item or button reaches). An empty function removes it.
// "打印报表设计" in the main window stays hidden unless the program was started with
// --template-store, for an administrator who replaces the clinic's prescription forms.
void setTemplateStoreOffered(bool offered);
bool templateStoreOffered();

using WindowRequestListener = std::function<void(const QString& className)>;
void setWindowRequestListener(WindowRequestListener listener);

}  // namespace app
