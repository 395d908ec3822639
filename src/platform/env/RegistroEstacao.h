#pragma once

// The station's own log: one line per event worth knowing afterwards (start, login, every
// label job with its box, layout, printer road and outcome, every take-back with its reason,
// every lost connection and recovery). Any thread may write. The file rotates by size.
//
// Where: the setting [Registro] Arquivo= of the station's settings file; without it,
// kapro-etiquetas.log beside that file, or, when that folder cannot be written, in the user's
// data folder. [Registro] TamanhoMaximoKB= (default 5120) and Arquivos= (kept rotations,
// default 5). Never give it a password or a connection secret: texts that look like one are
// masked anyway.

#include <QString>

namespace kapro::env {

// Writes one line: time, category, text (masked).
void registra(const QString& categoria, const QString& texto);
// The text with what looks like a secret masked: the value of password/senha/passwd/pwd/secret/
// segredo keys (key=value, key: value, JSON "key": "value", quoted or not) and the password of
// a connection URI (scheme://user:secret@host).
QString mascaraSegredos(const QString& texto);
// The file the log is written to now (for tests and the README's "where is it").
QString arquivoRegistro();
// Forgets the settings read, so the next line reads them again (tests change KAPRO_CONFIG).
void reiniciaRegistro();

} // namespace kapro::env
