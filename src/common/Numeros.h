#pragma once

// Numbers as text with the separators given by the caller. Nothing here reads the
// process-wide format: the label thread formats while the window changes it.

#include <QChar>
#include <QString>

struct Separadores {
    QChar decimal = ',';
    QChar milhar = '.';
};

// A number written with `decimal` as its decimal separator; ok=false when it is not one
// (the other separator anywhere makes it no number, as the operator's format says).
double TextoParaReal(const QString& texto, QChar decimal, bool* ok = nullptr);
// Whether the text is such a number.
bool TestaReal(const QString& texto, QChar decimal);
// A number with `casas` decimals, with thousands separators when `comMilhar`.
QString RealParaTexto(double valor, int casas, const Separadores& sep, bool comMilhar = false);
