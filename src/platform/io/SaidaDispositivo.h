#pragma once

#include <QByteArray>
#include <QString>

namespace kapro::io {

// Writes one label to a device or file: opened for writing (created and emptied only when
// `podeCriar`, for a file the port map names), every byte written within `limiteMs`, closed.
// A terminal device gets raw output, so the bytes reach the printer as they are. Raises
// ErroSaida at the stage that failed; a write cut short is a failure.
void escreveDispositivo(const QString& caminho, bool podeCriar, const QByteArray& dados, int limiteMs);

} // namespace kapro::io
