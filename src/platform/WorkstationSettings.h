#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace platform {

// What belongs to this workstation rather than to the clinic's database (where each window
// was last left, and the like): one INI file beside the configuration file
// (Paths::workstationFile()), values by group and key. A missing file reads as empty; the
// file and its folder are made on the first write.
class WorkstationSettings {
public:
    // The file as Paths names it now.
    WorkstationSettings();
    ~WorkstationSettings();

    WorkstationSettings(const WorkstationSettings&) = delete;
    WorkstationSettings& operator=(const WorkstationSettings&) = delete;

    QVariant value(const QString& group, const QString& key, const QVariant& fallback = {}) const;
    void setValue(const QString& group, const QString& key, const QVariant& value);
    void remove(const QString& group, const QString& key);

    // Writes what was set; false when the file cannot be written (the values are then lost,
    // which costs the user no more than a window placed as at first).
    bool sync();

private:
    static QString path(const QString& group, const QString& key);

    std::unique_ptr<QSettings> m_settings;
};

}  // namespace platform
