#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QWidget;

namespace app {

// The `mzcf --screenshots DIR` mode: renders every window of the program, filled with the
// demonstration clinic's data, to DIR/<window class>.png, so that what a user sees can be
// looked at without a display. It works in a private folder of its own (a demonstration
// database made by the mzcf-initdb beside the program, its own ODBC files and root
// folder), so the user's data sources, configuration and database are left alone.
class Screenshots {
public:
    // The folder after "--screenshots" in the arguments; a null text when the mode was not
    // asked for, an empty one when the folder is missing.
    static QString requestedFolder(int argc, char** argv);
    // Before the application object exists: render offscreen unless a platform was chosen.
    static void prepareProcess();

    explicit Screenshots(const QString& folder);

    // Renders every window; returns the exit code (0 when every picture was saved).
    int run();

    const QStringList& saved() const { return m_saved; }

private:
    bool prepareWorkspace();
    bool createDemoDatabase();
    void shootLoginWindow();
    void shootMainWindow();
    void shootSmallWindows();
    void save(QWidget* window, const QString& name);
    void record(const QString& file, const QString& name);
    void fail(const QString& text);

    QString m_folder;
    QTemporaryDir m_workspace;
    QStringList m_saved;
    bool m_failed = false;
};

}  // namespace app
