#pragma once

// The work file of a classic label, written and sent to the port, then deleted.

#include <QDateTime>
#include <QString>

// The station's own folder for work files: "kapro" in the user's runtime folder
// ($XDG_RUNTIME_DIR), else "kapro-<user id>" under the system's temporary folder.
QString PastaTrabalhoPadrao();

// Makes `pasta` the station's own: created with owner-only rights (0700) when missing; an
// existing one must be a folder (not a symbolic link) of this user, and is narrowed to 0700
// when it is wider. False, with why in `motivo`, when the folder cannot be used: a label is
// then never written where another user could read or swap it.
bool PreparaPastaTrabalho(const QString& pasta, QString* motivo = nullptr);

// A free name in `pasta` (prepared by PreparaPastaTrabalho): "etiqueta_" + the box number,
// then while that is taken the same with the time ("_DDMMYY_HH_NN_SS") and a counter. The box
// number comes from outside, so only letters, digits, "-" and "_" of it are kept (others
// become "_"), and the name never leaves the folder. Empty when eleven names are taken or the
// folder cannot be used.
QString NomeArquivoTrabalho(const QString& pasta, const QString& numeroCaixa, const QDateTime& agora);
