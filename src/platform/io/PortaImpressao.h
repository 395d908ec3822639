#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kapro::io {

// The ports the port dialog offers; the operator may also type another name.
QStringList portasImpressaoEstacao();

// The label port chosen for the GRF sending, read from the label-port file of the station's
// settings folder (arquivoPortaImpressao()): its first line must start with "[PORTA]"; the name
// is the rest of the line, trimmed. Empty when there is no file, the prefix is missing or no
// name follows it.
std::optional<QString> LePortaImpressao();
// Writes "[PORTA] " + name, without a line end, replacing the file in one step. Raises
// std::runtime_error (UTF-8 text) when the name is empty or holds a line break, or the file
// cannot be written.
void GravaPortaImpressao(const QString& porta);

} // namespace kapro::io
