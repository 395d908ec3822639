#pragma once

// Numbers and dates written by the format masks of the plant's label layouts ("990D000",
// "FM999G990D00", "DD/MM/YYYY", "YYMMDD"), as the plant's database wrote them with TO_CHAR.
// The server we run on has no TO_CHAR with explicit separators and its own follows the
// session's locale, so the masks are applied here. D and G print the separators given by the
// caller; "." and "," print themselves, as the masks have always meant. Month and day names
// are the Brazilian ones.
//
// Masks the code does not know raise Excecao with the mask in the text, so a layout with a
// mistyped mask fails with a clear message instead of printing something else.

#include "Numeros.h"

#include <QDateTime>
#include <QString>

// A number by a number mask: 9 0 , . G D FM S MI PR B $ V, or TM/TM9 (the shortest text). Like
// the plant's database, a value with more integer digits than the mask has comes out as '#'
// over the mask's whole width; `coube` (when given) is false then. An empty mask gives the
// shortest text of the number with the decimal separator.
QString NumeroMascaraOracle(double valor, const QString& mascara, const Separadores& sep, bool* coube = nullptr);

// A date and time by a date mask: YYYY YYY YY Y RRRR RR IYYY IY Y,YYY MM MON MONTH RM DD DDD D
// DY DAY HH HH12 HH24 MI SS SSSSS AM PM A.M. P.M. J Q WW IW W CC, FM, FX, punctuation and
// "quoted text". Names follow the letter case of the element ("MON" JAN, "Mon" Jan, "mon"
// jan) and are padded to the longest name unless FM is on. An empty mask gives DD/MM/YYYY.
QString DataMascaraOracle(const QDateTime& valor, const QString& mascara);
