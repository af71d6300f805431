// Fuzz target: the profile (INI) file reader and writer of the configuration. The input is the
// file as found on disk (any bytes, GBK text expected). A key the settings dialog uses is read,
// then one key is written and must read back as written, with every other line of the file kept
// byte for byte.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "platform/Error.h"
#include "platform/ProfileFile.h"

using platform::ProfileFile;

namespace {

QString scratchPath() {
    // /dev/shm keeps the many small writes off the disk where it exists.
    static const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/mzcf-fuzz-XXXXXX"));
    if (!dir.isValid()) std::abort();
    return dir.filePath(QStringLiteral("MZCFConfig.ini"));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) std::abort();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    return file.readAll();
}

// True when after differs from before in at most one line replaced by at most four lines: a
// key changed in place, or a key (and its section) added, the line before it getting its end.
bool keepsOtherLines(const QByteArray& before, const QByteArray& after) {
    const QList<QByteArray> old = before.split('\n');
    const QList<QByteArray> now = after.split('\n');
    qsizetype prefix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    return old.size() - prefix - suffix <= 1 && now.size() - prefix - suffix <= 4;
}

struct Target {
    const char* section;
    const char* key;
};

const Target kTargets[] = {{"DataBaseLogIn", "PassWord"}, {"databaselogin", "SERVERNAME"},
                           {"UseYz", "Yz"},                 {"门诊", "科室"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = scratchPath();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    writeFile(path, bytes);

    ProfileFile file(path);
    file.read(QStringLiteral("DataBaseLogIn"), QStringLiteral("UserName"), QStringLiteral("sa"));

    // The value written: the input's last line, as GBK text.
    const QByteArray lastLine = bytes.mid(bytes.lastIndexOf('\n') + 1);
    QStringDecoder decoder("GBK");
    const QString value = decoder(lastLine);
    const Target& target = kTargets[size % std::size(kTargets)];
    const QString section = QString::fromUtf8(target.section);
    const QString key = QString::fromUtf8(target.key);
    try {
        file.write(section, key, value);
    } catch (const platform::Error&) {
        // Refused: a line break or a character GBK cannot hold. Nothing may have changed.
        if (ProfileFile::canStore(value) && !value.contains(u'\r') && !value.contains(u'\n')) std::abort();
        if (readFile(path) != bytes) std::abort();
        return 0;
    }
    if (file.read(section, key, QStringLiteral("<missing>")) != value.trimmed()) std::abort();
    if (!keepsOtherLines(bytes, readFile(path))) std::abort();
    return 0;
}
