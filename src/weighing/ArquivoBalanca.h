#pragma once

// The scale hand-over file: another program writes the scale's reading into it, the station
// takes its first line and deletes it.

#include <QString>

#include <optional>

// The first line of the file (without its line end), or nothing when there is no file or it
// cannot be read. The file is deleted after every attempt.
std::optional<QString> LeLinhaArquivoBalanca(const QString& caminho);
// Deletes a file left from before (errors ignored).
void ApagaArquivoBalanca(const QString& caminho);
