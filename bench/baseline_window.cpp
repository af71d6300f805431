// The baseline of the start-up benchmark: the least a Qt Widgets program does to put one
// window on the screen. Like `mzcf` with MZCF_EXIT_AFTER_SHOW set, it prints "shown" once
// the window is up and ends.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(610, 370);
    window.show();
    QTimer::singleShot(0, &application, [] {
        std::puts("shown");
        std::fflush(stdout);
        QApplication::quit();
    });
    return application.exec();
}
