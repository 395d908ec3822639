#pragma once

#include <QString>
#include <QVariant>

namespace kapro::env {

// The station's local settings file: $KAPRO_CONFIG when set, else /etc/kapro/kapro-etiquetas.ini.
// Missing file or key gives the default.
QString settingsPath();
QVariant setting(const QString& key, const QVariant& defaultValue = {});

} // namespace kapro::env
