#pragma once

#include <QByteArray>
#include <QString>

namespace kapro::io {

// Writes one label to a device or file, every byte within `limiteMs`, then closes it. Without
// `podeCriar` the destination must be a character device or a FIFO (checked on the opened
// descriptor, so nothing else is ever written); with it, it is the file the port map names:
// created when missing, never reached through a symbolic link, emptied once it is known to be
// a regular file (a device there is written as a device). A terminal device gets raw output,
// so the bytes reach the printer as they are. Raises ErroSaida at the stage that failed (a
// refused destination at the opening, with why); a write cut short is a failure.
void escreveDispositivo(const QString& caminho, bool podeCriar, const QByteArray& dados, int limiteMs);

} // namespace kapro::io
