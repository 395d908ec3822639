#pragma once

// The work file of a classic label, written and sent to the port, then deleted.

#include <QDateTime>
#include <QString>

// "KAPRO" under the system's temporary folder.
QString PastaTrabalhoPadrao();

// A free name in `pasta` (created when missing): "etiqueta_" + the box number, then while that
// is taken the same with the time ("_DDMMYY_HH_NN_SS") and a counter. The box number comes from
// outside, so only letters, digits, "-" and "_" of it are kept (others become "_"), and the
// name never leaves the folder. Empty when eleven names are taken or the folder cannot be made.
QString NomeArquivoTrabalho(const QString& pasta, const QString& numeroCaixa, const QDateTime& agora);
