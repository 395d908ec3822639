/*
 * String helpers over QString: replacement, the value after an equals sign, and UTF-16 text from
 * hexadecimal.
 */
#include "Texto.h"

QString SubstituiTexto(const QString& Texto, const QString& Antigo, const QString& Novo) {
    if (Antigo.isEmpty()) return Texto;
    return QString(Texto).replace(Antigo, Novo, Qt::CaseSensitive);
}

QString ValorAposIgual(const QString& Texto) {
    const int igual = Texto.indexOf('=');
    return igual < 0 ? Texto.left(22) : Texto.mid(igual + 1, 22);
}

QString HexParaTexto(const QByteArray& Hex) {
    QString out;
    // Digits past the last full group of four are dropped.
    const int n = int(Hex.size()) / 4;
    for (int i = 0; i < n; ++i) {
        const ushort low = ushort(Hex.mid(i * 4, 2).toUShort(nullptr, 16));
        const ushort high = ushort(Hex.mid(i * 4 + 2, 2).toUShort(nullptr, 16));
        // "4100" gives low 0x41 and high 0x00, so 'A'.
        out += QChar(ushort(low | (high << 8)));
    }
    return out;
}
