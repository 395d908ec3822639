#include "TextoBalanca.h"

QString RetornaValor(const QString& cIni, const QString& cFim, const QString& sS) {
    QString s = sS;
    QString resultado;
    if (cIni.isEmpty() || cFim.isEmpty()) return resultado;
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
