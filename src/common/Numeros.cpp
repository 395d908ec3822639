#include "Numeros.h"

#include <QRegularExpression>

#include <cmath>

double TextoParaReal(const QString& texto, QChar decimal, bool* ok) {
    const QString s = texto.trimmed();
    const QChar outro = decimal == '.' ? QChar(',') : QChar('.');
    bool bom = !s.isEmpty() && !s.contains(outro);
    double v = 0;
    // With ',' as the decimal separator, "1,5" becomes "1.5" and then 1.5; "1.000,5" was already
    // refused above because it holds a '.'.
    if (bom) v = QString(s).replace(decimal, '.').toDouble(&bom);
    if (ok) *ok = bom;
    return bom ? v : 0;
}

bool TestaReal(const QString& texto, QChar decimal) {
    bool ok = false;
    TextoParaReal(texto, decimal, &ok);
    return ok;
}

QString RealParaTexto(double valor, int casas, const Separadores& sep, bool comMilhar) {
    const QString s = QString::number(std::fabs(valor), 'f', casas);
    QString inteira = s.section('.', 0, 0);
    const QString fracao = casas > 0 ? s.section('.', 1, 1) : QString();
    // Separators go in from the right, every three digits: 1234567 gets them at positions 4 and
    // then 1, giving 1.234.567.
    if (comMilhar)
        for (int i = int(inteira.size()) - 3; i > 0; i -= 3) inteira.insert(i, sep.milhar);
    QString out = inteira;
    if (casas > 0) out += sep.decimal + fracao;
    // A value that rounds to zero prints without a sign.
    const bool negativo = valor < 0 && s.contains(QRegularExpression("[1-9]"));
    return negativo ? '-' + out : out;
}
