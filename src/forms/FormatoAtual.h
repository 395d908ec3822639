/*
 * Wraps the number conversions of common/Numeros.h so each call reads the process-wide format
 * settings when it runs, not when a window was built.
 */
#pragma once

// Numbers in the format the windows show now (the process-wide separators).

#include "common/Numeros.h"
#include "platform/env/FormatSettings.h"

inline Separadores separadoresAtuais() {
    const kapro::env::FormatSettings& f = kapro::env::formatSettings();
    return {f.decimalSeparator, f.thousandSeparator};
}
// Reading a number needs only the decimal separator.
inline double textoParaRealAtual(const QString& texto, bool* ok = nullptr) {
    return TextoParaReal(texto, kapro::env::formatSettings().decimalSeparator, ok);
}
inline QString realParaTextoAtual(double valor, int casas, bool comMilhar = false) {
    return RealParaTexto(valor, casas, separadoresAtuais(), comMilhar);
}
