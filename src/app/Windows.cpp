#include "app/Windows.h"

namespace app {

namespace {

WindowRequestListener& requestListener() {
    static WindowRequestListener listener;
    return listener;
}

void announce(const QString& className) {
    if (requestListener()) requestListener()(className);
}

}  // namespace

void setWindowRequestListener(WindowRequestListener listener) {
    requestListener() = std::move(listener);
}

// The windows themselves come with the parts of the system they belong to; until a window
// exists its opener only announces the request.

void openPrescriptionWindow(QWidget*) {
    announce(QStringLiteral("TForm_CFLR"));
}

void openReferenceDataWindow(QWidget*) {
    announce(QStringLiteral("TForm_NewXtwh"));
}

void openTemplateWindow(QWidget*) {
    announce(QStringLiteral("TForm_CFMB"));
}

void openReportTemplateWindow(QWidget*) {
    announce(QStringLiteral("TForm_UpdateFrx"));
}

void openHospitalNameWindow(QWidget*) {
    announce(QStringLiteral("TForm_RegYYMC"));
}

void openAboutBox(QWidget*) {
    announce(QStringLiteral("TForm_About"));
}

void openConnectionSettings(QWidget*) {
    announce(QStringLiteral("TForm_SJKLJPZ"));
}

}  // namespace app
