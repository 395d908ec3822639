#pragma once

#include <QString>

namespace kapro::ui {

// The error sound of the station's messages: the wave file of the setting "Sons/Erro"
// (default /usr/share/kapro/sons/Erro.wav, the place of the plant's C:\Work\Erro.wav), the
// system beep when the file is missing. Never waits for the sound and never fails.
QString arquivoSomErro();
void tocaSomErro();
// The short sound after a successful scan ("Sons/Ok").
QString arquivoSomOk();
void tocaSomOk();

} // namespace kapro::ui
