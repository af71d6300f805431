// One main for every test program: a QApplication on the offscreen platform, so that
// widget tests and data-layer tests run alike without a display. Qt's own texts are in
// Chinese, as the program shows them, and the root folder (configuration, the
// workstation's window places) is a private one, so no test writes into the user's home.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "ui/Application.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir root;
    qputenv("MZCF_ROOT", QFile::encodeName(root.path()));
    QApplication app(argc, argv);
    ui::installQtTranslations(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
