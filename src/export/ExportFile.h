#pragma once

#include <QByteArray>
#include <QString>

namespace exporting {

// Writes an export's bytes to its file as a whole: the file appears complete or, when
// writing fails, not at all (an earlier file of that name stays as it was).
class ExportFile {
public:
    ExportFile() = delete;

    // Throws exporting::Error naming the file and the reason.
    static void save(const QString& fileName, const QByteArray& bytes);
};

}  // namespace exporting
