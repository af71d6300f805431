#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

// A profile (INI) file read and written key by key, in the manner of the Windows profile
// calls: "[Section]" lines and "Key=Value" lines, section and key names compared without
// regard to letter case, the text in GBK on disk. A write changes or adds one line and
// keeps every other line of the file byte for byte.
class ProfileFile {
public:
    explicit ProfileFile(const QString& path);

    const QString& path() const { return m_path; }

    // The value of the key, trimmed; defaultValue when the file, the section or the key is
    // missing.
    QString read(const QString& section, const QString& key, const QString& defaultValue = {}) const;

    // Sets the key, adding the section and the key when missing. The file's folder must
    // exist: otherwise, and whenever the file cannot be written, throws platform::Error
    // "Unable to write to <path>". A text with a line break, or one that GBK cannot
    // represent, is refused with platform::Error before anything is written.
    void write(const QString& section, const QString& key, const QString& value);

    // True when the text can be stored in the file unchanged (GBK can represent it).
    static bool canStore(const QString& text);

private:
    struct Line;
    QList<Line> load() const;
    void save(const QList<Line>& lines) const;

    QString m_path;
};

}  // namespace platform
