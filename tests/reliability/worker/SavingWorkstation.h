#pragma once

#include <QString>
#include <memory>

#include "ui/MessageLog.h"

class TForm_CFLR;

namespace reliability {

// One workstation saving prescriptions through the prescription window, as a user would:
// 新建, the header, a few drug lines, 保存. Every message the window shows is recorded;
// anything but "保存成功!" after 保存 is a failure.
//
// Prescription i (from 0) is for the patient `namePrefix` + i (four digits) and has
// 1 + i % 4 lines; line j (from 1) is the drug "<patient>-药<j>/<lines>", quantity j at
// 2.5, and the line count is also the patient's telephone, so that a reader can tell a
// whole prescription from a part of one.
class SavingWorkstation {
public:
    struct Options {
        QString connectionString;
        int count = 0;       // prescriptions to save; 0: until the process is killed
        QString namePrefix;  // tells the prescriptions of one workstation from another's
        // Every prescription starts from this number instead of the one 新建 gives, so that
        // every save after the first finds its number taken. Empty: the window's own number.
        QString firstNumber;
    };

    struct Totals {
        int saved = 0;
        int collisions = 0;  // saves stored under another number than the window held
        qint64 milliseconds = 0;
    };

    explicit SavingWorkstation(const Options& options);
    ~SavingWorkstation();

    void openWindow();
    // Saves the prescriptions, printing "saved <number> <lines>" for each; false after the
    // first failure, whose messages are on stderr.
    bool run();
    const Totals& totals() const { return m_totals; }

    static int lineCount(int index) { return 1 + index % 4; }

private:
    bool savePrescription(int index);
    void fillHeader(const QString& patient, int lines);
    void addDrug(int line, const QString& patient, int lines);
    void reportMessages() const;

    Options m_options;
    Totals m_totals;
    ui::MessageLog m_log;
    std::unique_ptr<TForm_CFLR> m_window;
};

}  // namespace reliability
