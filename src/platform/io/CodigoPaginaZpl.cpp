/*
 * Turns label text into the bytes a printer reads, switching between UTF-8 and Windows-1252 as
 * each ^CI command is met, and turns Windows-1252 bytes back into text. Both directions share
 * kFaixa80, which maps bytes 0x80–0x9F; every other byte below 0x100 stands for the code point of
 * the same value.
 */
#include "CodigoPaginaZpl.h"

namespace kapro::io {

namespace {

// Windows-1252 0x80-0x9F; 0 where the code page leaves the byte undefined.
constexpr char16_t kFaixa80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Both prefixes count, so "~CI28" switches the encoding just as "^CI28" does.
bool prefixo(QChar c) { return c == '^' || c == '~'; }

// The code page a ^CI command selects: true for the UTF-8 ones.
bool ciUtf8(const QString& texto, int inicio) {
    // Reads the digits right after "CI": "^CI28" gives 28 (UTF-8); "^CI" with no digits gives 0,
    // so Windows-1252.
    int fim = inicio;
    while (fim < texto.size() && texto[fim].isDigit()) ++fim;
    const int n = texto.mid(inicio, fim - inicio).toInt();
    return n == 28 || n == 29 || n == 30;
}

} // namespace

char CaractereWindows1252(QChar c) {
    const char16_t u = c.unicode();
    // Below 0x80 and from 0xA0 to 0xFF, Windows-1252 bytes equal the code point: 'é' (U+00E9)
    // becomes 0xE9.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return char(u);
    for (int i = 0; i < 32; ++i)
        if (kFaixa80[i] == u && u != 0) return char(0x80 + i);
    return '?';
}

QString DecodificaWindows1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const uchar u = uchar(b);
        // A byte from 0x80 to 0x9F with a table entry becomes that character; an undefined one
        // (entry 0) and every other byte become the code point of the same value.
        out += u >= 0x80 && u < 0xA0 && kFaixa80[u - 0x80] ? QChar(kFaixa80[u - 0x80]) : QChar(u);
    }
    return out;
}

QByteArray CodificaTextoZpl(const QString& texto) {
    QByteArray out;
    out.reserve(texto.size() + 16);
    bool utf8 = false;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // The switch happens before the character is written, so everything after the command uses
        // the new encoding.
        if (prefixo(c) && i + 2 < texto.size() && texto[i + 1].toUpper() == 'C' && texto[i + 2].toUpper() == 'I')
            utf8 = ciUtf8(texto, i + 3);
        // ASCII is the same byte in both encodings.
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
        } else if (utf8) {
            // A surrogate pair is one character.
            if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
                out += QString(texto.mid(i, 2)).toUtf8();
                ++i;
            } else {
                out += QString(c).toUtf8();
            }
        } else {
            out += CaractereWindows1252(c);
        }
    }
    return out;
}

} // namespace kapro::io
