// The program's entry: the application object, then the login window, which sets up the
// shared connection while it is created and lists the departments when it is shown, then
// the event loop. `mzcf --screenshots DIR` renders every window to DIR instead;
// `mzcf --template-store` offers the report template store in the main window's menu.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/FirstRunWindow.h"
#include "app/Screenshots.h"
#include "app/TForm_LongIn.h"
#include "app/Windows.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
    const QString screenshotFolder = app::Screenshots::requestedFolder(argc, argv);
    if (!screenshotFolder.isNull()) app::Screenshots::prepareProcess();

    QApplication application(argc, argv);
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.mzcf.mzcf"));
    ui::setUpApplication(application);

    if (!screenshotFolder.isNull()) {
        if (screenshotFolder.isEmpty()) {
            std::fputs("usage: mzcf --screenshots DIR\n", stderr);
            return 2;
        }
        return app::Screenshots(screenshotFolder).run();
    }

    app::setTemplateStoreOffered(QApplication::arguments().contains(QStringLiteral("--template-store")));
    // A workstation with no database yet opens a clinic, the demonstration or a server first.
    if (app::FirstRunWindow::needed()) {
        app::FirstRunWindow firstRun;
        if (firstRun.exec() != QDialog::Accepted) return 0;
    }
    const std::unique_ptr<TForm_LongIn> login = std::make_unique<TForm_LongIn>();
    login->show();

    // For the start-up benchmark: say so once the window is up with its department list,
    // and end.
    if (qEnvironmentVariableIsSet("MZCF_EXIT_AFTER_SHOW")) {
        QTimer::singleShot(0, &application, [] {
            std::puts("shown");
            std::fflush(stdout);
            QApplication::quit();
        });
    }
    return application.exec();
}
