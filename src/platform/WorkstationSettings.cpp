/*
 * Keeps workstation values in one INI file through a QSettings object that lives as long as this
 * object. Every read, write and removal joins the group and the key into a single QSettings path,
 * and sync() reports whether the file could be written.
 */
#include "platform/WorkstationSettings.h"

#include <QSettings>

#include "platform/Paths.h"

namespace platform {

WorkstationSettings::WorkstationSettings()
    : m_settings(std::make_unique<QSettings>(Paths::workstationFile(), QSettings::IniFormat)) {}

WorkstationSettings::~WorkstationSettings() = default;

QString WorkstationSettings::path(const QString& group, const QString& key) {
    // For example, group "Window" and key "geometry" give "Window/geometry", which names entry
    // geometry in the INI section [Window].
    return group + u'/' + key;
}

QVariant WorkstationSettings::value(const QString& group, const QString& key, const QVariant& fallback) const {
    return m_settings->value(path(group, key), fallback);
}

void WorkstationSettings::setValue(const QString& group, const QString& key, const QVariant& value) {
    m_settings->setValue(path(group, key), value);
}

void WorkstationSettings::remove(const QString& group, const QString& key) {
    m_settings->remove(path(group, key));
}

bool WorkstationSettings::sync() {
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

}  // namespace platform
