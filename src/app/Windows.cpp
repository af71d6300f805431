#include "app/Windows.h"

#include "app/MaintenanceRights.h"
#include "app/TForm_About.h"
#include "app/TForm_RegYYMC.h"
#include "app/TForm_SJKLJPZ.h"
#include "app/TForm_Xgmm.h"
#include "prescription/TForm_CFLR.h"
#include "printing/TForm_UpdateFrx.h"
#include "refdata/TForm_NewXtwh.h"
#include "templates/TForm_CFMB.h"
#include "ui/Modal.h"

namespace app {

namespace {

WindowRequestListener& requestListener() {
    static WindowRequestListener listener;
    return listener;
}

void announce(const QString& className) {
    if (requestListener()) requestListener()(className);
}

// Every window is created anew for each request, known by its global instance while it
// is open, and shown modally: the opener waits until it closes.
template <class Window>
int openModal(Window*& instance, QWidget* parent, const QString& className) {
    announce(className);
    return ui::openModal(instance, parent);
}

}  // namespace

void setWindowRequestListener(WindowRequestListener listener) {
    requestListener() = std::move(listener);
}

// The windows themselves come with the parts of the system they belong to; until a window
// exists its opener only announces the request.

void openPrescriptionWindow(QWidget* parent) {
    openModal(Form_CFLR, parent, QStringLiteral("TForm_CFLR"));
}

void openReferenceDataWindow(QWidget* parent) {
    if (!MaintenanceRights::check()) return;
    openModal(Form_NewXtwh, parent, QStringLiteral("TForm_NewXtwh"));
}

void openTemplateWindow(QWidget* parent) {
    openModal(Form_CFMB, parent, QStringLiteral("TForm_CFMB"));
}

void openReportTemplateWindow(QWidget* parent) {
    if (!MaintenanceRights::check()) return;
    openModal(Form_UpdateFrx, parent, QStringLiteral("TForm_UpdateFrx"));
}

namespace {
bool g_templateStoreOffered = false;
}

void setTemplateStoreOffered(bool offered) {
    g_templateStoreOffered = offered;
}

bool templateStoreOffered() {
    return g_templateStoreOffered;
}

void openHospitalNameWindow(QWidget* parent) {
    openModal(Form_RegYYMC, parent, QStringLiteral("TForm_RegYYMC"));
}

void openPasswordChange(QWidget* parent) {
    openModal(Form_Xgmm, parent, QStringLiteral("TForm_Xgmm"));
}

void openAboutBox(QWidget* parent) {
    openModal(Form_About, parent, QStringLiteral("TForm_About"));
}

bool openConnectionSettings(QWidget* parent) {
    return openModal(Form_SJKLJPZ, parent, QStringLiteral("TForm_SJKLJPZ")) == QDialog::Accepted;
}

}  // namespace app
