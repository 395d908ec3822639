/*
 * Shared text helpers for the scale decoders. They cut a framed value out of a buffer, keep only
 * digits, and locate or copy text using the 1-based positions of the scale settings. They also
 * turn a weight field into a number. Each result depends only on the arguments.
 */
#include "TextoBalanca.h"

#include "common/Numeros.h"

#include <cmath>

QString RetornaValor(const QString& cIni, const QString& cFim, const QString& sS) {
    QString s = sS;
    QString resultado;
    if (cIni.isEmpty() || cFim.isEmpty()) return resultado;
    // Each pass takes the text between the first start and the first end character, then drops
    // everything through that end. For example, "[12][34" yields "12" and then stops because no
    // end follows, so the last complete frame wins.
    for (;;) {
        const qsizetype i = s.indexOf(cIni);
        const qsizetype f = s.indexOf(cFim);
        if (i >= 0 && f >= 0 && f > i) {
            resultado = s.mid(i + 1, f - i - 1);
            s.remove(0, f + 1);
        } else if (f >= 0 && i >= 0 && f <= i) {
            s.remove(0, f + 1);
        } else {
            return resultado;
        }
    }
}

QString SomenteNumeros(const QString& texto) {
    QString out;
    out.reserve(texto.size());
    for (const QChar c : texto)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

qsizetype Posicao(const QString& procurado, const QString& texto) {
    if (procurado.isEmpty()) return 0;
    return texto.indexOf(procurado) + 1;
}

QString Copia(const QString& texto, qsizetype inicio, qsizetype quantos) {
    if (inicio < 1) inicio = 1;
    if (quantos <= 0 || inicio > texto.size()) return {};
    return texto.mid(inicio - 1, quantos);
}

QString CaracterDoCodigo(int codigo) {
    if (codigo <= 0 || codigo > 0xFFFF) return {};
    return QString(QChar(char16_t(codigo)));
}

double LeNumeroPeso(const QString& campo, QChar decimal, bool* ok) {
    *ok = false;
    const QString t = campo.trimmed();
    for (qsizetype k = 0; k < t.size(); ++k) {
        const QChar c = t[k];
        // A sign is accepted only as the first character after trimming, so " 1-2" is rejected
        // while "-12" passes on to TextoParaReal.
        const bool sinal = (c == '-' || c == '+') && k == 0;
        if (!(c.isDigit() && c.unicode() < 128) && c != decimal && !sinal) return 0;
    }
    bool bom = false;
    const double v = TextoParaReal(t, decimal, &bom);
    if (!bom || !std::isfinite(v)) return 0;
    *ok = true;
    return v;
}
