#include "ArquivosEstacao.h"

#include "platform/env/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace kapro::io {

QString pastaConfiguracao() { return QFileInfo(env::settingsPath()).absolutePath(); }

QString arquivoMapaPortas() { return QDir(pastaConfiguracao()).filePath(QStringLiteral("portas.ini")); }

QString arquivoPortaImpressao() { return QDir(pastaConfiguracao()).filePath(QStringLiteral("PORT.INI")); }

} // namespace kapro::io
