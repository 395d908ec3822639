/*
 * Looks up each sound file in the settings, falling back to a path under the install folder. It
 * plays the sound through the installed Dialogs, so a scripted answerer records it instead of
 * playing it.
 */
#include "Sounds.h"

#include "Dialogs.h"
#include "platform/env/Settings.h"

#include <QFileInfo>

namespace kapro::ui {

namespace {
void toca(const QString& arquivo) {
    try {
        // A missing file falls back to the beep, and any exception from either call is swallowed.
        if (QFileInfo::exists(arquivo))
            dialogs().playSound(arquivo);
        else
            dialogs().beep();
    } catch (...) {
        // A broken sound never stops a message.
    }
}
} // namespace

QString arquivoSomErro() { return env::setting("Sons/Erro", "/usr/share/kapro/sons/Erro.wav").toString(); }

QString arquivoSomOk() { return env::setting("Sons/Ok", "/usr/share/kapro/sons/Ok.wav").toString(); }

void tocaSomErro() { toca(arquivoSomErro()); }

void tocaSomOk() { toca(arquivoSomOk()); }

} // namespace kapro::ui
