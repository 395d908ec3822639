#include "Settings.h"

#include "Environment.h"

#include <QSettings>

namespace kapro::env {

QString settingsPath() {
    const QString path = variable("KAPRO_CONFIG");
    return path.isEmpty() ? QStringLiteral("/etc/kapro/kapro-etiquetas.ini") : path;
}

QVariant setting(const QString& key, const QVariant& defaultValue) {
    QSettings s(settingsPath(), QSettings::IniFormat);
    return s.value(key, defaultValue);
}

} // namespace kapro::env
