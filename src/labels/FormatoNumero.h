#pragma once

// Numbers by the station's own format masks ("00000000" for box numbers, "0.000 Kg",
// "#####0.00", "#,##0.000" in messages), as the station's runtime formats them:
//   0  a digit, always shown          #  a digit, shown when significant
//   .  the decimal separator (the first one in the mask; sep.decimal is written)
//   ,  in the integer part: thousands separators on (sep.milhar is written)
//   "text" or 'text'  written as it is; any other character is written as it is
// A mask of sections "positive;negative;zero" uses the second for negative values (without
// a sign) and the third for zero. Rounding is half away from zero. Digits beyond the integer
// placeholders all go to the leftmost one, so a number is never cut.

#include "common/Numeros.h"

#include <QString>

QString FormatFloat(const QString& mascara, double valor, const Separadores& sep);
