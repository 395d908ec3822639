#pragma once

// Small text routines of the scale decoders, free of any window.

#include <QChar>
#include <QString>

// The text between cIni and cFim of the last complete frame in sS; empty when there is none.
// An end character met before any start drops what came before it.
QString RetornaValor(const QString& cIni, const QString& cFim, const QString& sS);
// Only the characters '0'..'9' of the text.
QString SomenteNumeros(const QString& texto);

// Positions as the scale settings count them: 1-based, 0 when absent (an empty text is
// never found).
qsizetype Posicao(const QString& procurado, const QString& texto);
// `quantos` characters from the 1-based `inicio`; a start before 1 counts from 1, and what
// lies beyond the text is simply not there.
QString Copia(const QString& texto, qsizetype inicio, qsizetype quantos);

// The character of a scale setting's code (INICIO_STRING, FIM_STRING, the request command);
// empty for code 0 and for codes no character has.
QString CaracterDoCodigo(int codigo);

// A weight field as a number: digits with an optional sign and one `decimal` separator,
// spaces around. Letters, exponents and anything not finite are no weight (ok = false),
// so line noise never becomes a reading.
double LeNumeroPeso(const QString& campo, QChar decimal, bool* ok);
