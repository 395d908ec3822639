#pragma once

// Small text routines of the scale decoders, free of any window.

#include <QString>

// The text between cIni and cFim of the last complete frame in sS; empty when there is none.
// An end character met before any start drops what came before it.
QString RetornaValor(const QString& cIni, const QString& cFim, const QString& sS);
// Only the characters '0'..'9' of the text.
QString SomenteNumeros(const QString& texto);
