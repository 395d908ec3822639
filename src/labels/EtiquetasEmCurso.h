#pragma once

// The labels of this process stored by a label job whose outcome is not known yet: the row is
// in the database while the job prints it, and is taken back when printing fails. What shows
// boxes as produced leaves these out until the job knows.
//
// A label is marked before the transaction that stores it commits, so no reader can see its
// row without its mark; the mark goes once the label is printed, taken back, or left as it is.
// Any thread.

#include <QList>
#include <QString>
#include <QVariant>

void MarcaEtiquetaEmCurso(const QVariant& idLoteEntrada);
void DesmarcaEtiquetaEmCurso(const QVariant& idLoteEntrada);
QList<qint64> EtiquetasEmCurso();
// The marked ids separated by commas ("" when none), for a bound text parameter.
QString EtiquetasEmCursoTexto();
