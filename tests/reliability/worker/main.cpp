// A workstation that saves prescriptions through the prescription window, for the tests
// that run several at once or kill one while it saves.
//
//   mzcf_save_worker CONNECTION COUNT NAME_PREFIX [FIRST_NUMBER]
//
// Prints "ready" once the window is open, then waits for a line on stdin before it saves,
// so that several workers can start at the same moment. Prints "saved <number> <lines>"
// after each save and "done <saved> <collisions> <milliseconds>" at the end. Any message
// other than the save's confirmation goes to stderr and the exit code is 1.
#include <QApplication>
#include <iostream>
#include <string>

#include "db/Error.h"
#include "ui/Application.h"
#include "worker/SavingWorkstation.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 4 || args.size() > 5) {
        std::cerr << "usage: mzcf_save_worker CONNECTION COUNT NAME_PREFIX [FIRST_NUMBER]" << std::endl;
        return 2;
    }
    ui::setUpApplication(app);

    reliability::SavingWorkstation::Options options;
    options.connectionString = args.at(1);
    options.count = args.at(2).toInt();
    options.namePrefix = args.at(3);
    if (args.size() == 5) options.firstNumber = args.at(4);
    try {
        reliability::SavingWorkstation station(options);
        station.openWindow();
        std::cout << "ready" << std::endl;
        std::string go;
        std::getline(std::cin, go);
        const bool ok = station.run();
        const auto& totals = station.totals();
        std::cout << "done " << totals.saved << ' ' << totals.collisions << ' ' << totals.milliseconds
                  << std::endl;
        return ok ? 0 : 1;
    } catch (const db::Error& error) {
        std::cerr << "workstation " << options.namePrefix.toStdString() << ": "
                  << error.message().toStdString() << std::endl;
        return 1;
    }
}
