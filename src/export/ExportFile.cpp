/*
 * Saves export bytes through QSaveFile, which writes to a temporary file and replaces the target
 * only on commit.
 */
#include "export/ExportFile.h"

#include <QDir>
#include <QSaveFile>

#include "export/Error.h"

namespace exporting {

void ExportFile::save(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    // The error is built when it is thrown, so it carries the file's error text at that moment.
    const auto fail = [&] {
        return Error(QStringLiteral("无法写入导出文件 %1：%2")
                         .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly)) throw fail();
    if (file.write(bytes) != bytes.size()) {
        // Cancelling keeps the partial write from ever replacing the target.
        file.cancelWriting();
        throw fail();
    }
    if (!file.commit()) throw fail();
}

}  // namespace exporting
