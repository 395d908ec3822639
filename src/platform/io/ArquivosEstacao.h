#pragma once

#include <QString>

namespace kapro::io {

// The station's settings folder: the folder of the local settings file ($KAPRO_CONFIG, else
// /etc/kapro/kapro-etiquetas.ini). The station's own small files live there, never in the
// process's current folder.
QString pastaConfiguracao();
// The port map: port names as the database stores them ("COM1", "LPT1") to devices, files
// or network printers of this machine.
QString arquivoMapaPortas();
// The label-port file of the GRF sending: one line "[PORTA] " + port name.
QString arquivoPortaImpressao();

} // namespace kapro::io
