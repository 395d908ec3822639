/*
 * Encodes bar codes with zint into a grid of modules and turns ZPL ^BC field data into the input
 * zint takes. CodificaZint creates a zint symbol, sets the symbology, options and input mode,
 * encodes, and unpacks zint's packed rows into a flat 0/1 vector; it reports failures and warnings
 * as strings rather than throwing. LeCode128Zpl walks the field data, reading each '>' invocation
 * code for the start subset, FNC1 and escaped characters. When the data starts with FNC1, it
 * passes the collected element string to ElementosGs1, which uses Tamanho's length table to
 * produce zint's bracketed form.
 */
#include "PreviaZplCodigos.h"

#include <QList>

#include <zint.h>

#include <algorithm>
#include <memory>

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }

struct TamanhoAi {
    int ai = 2;
    int dados = 0; // 0 = variable, up to the next FNC1
};

// The GS1 table of application identifiers with predefined length, and the length of the
// identifier itself for the others.
TamanhoAi Tamanho(const QByteArray& s, qsizetype p) {
    // If fewer than two characters are left, or they are not digits, the AI is read as two
    // characters with variable data, so the caller still advances.
    if (p + 1 >= s.size() || !Digito(s[p]) || !Digito(s[p + 1])) return {2, 0};
    const int dois = (s[p] - '0') * 10 + (s[p + 1] - '0');
    switch (dois) {
    case 0: return {2, 18};
    case 1: case 2: case 3: return {2, 14};
    case 4: return {2, 16};
    // For example, "17" gives a 2-character AI followed by exactly 6 data characters.
    case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19: return {2, 6};
    case 20: return {2, 2};
    // The 31..36 families carry a fourth AI character: "3103" is a 4-character AI followed by 6
    // digits.
    case 31: case 32: case 33: case 34: case 35: case 36: return {4, 6};
    case 41: return {3, 13};
    case 23: case 24: case 25: case 40: case 42: return {3, 0};
    case 39: case 43: case 70: case 71: case 72: case 80: case 81: case 82: return {4, 0};
    default: return {2, 0};
    }
}

} // namespace

SimboloPrevia CodificaZint(int simbologia, const QByteArray& dados, int opcao1, int opcao2, int opcao3,
                           int modoEntrada) {
    SimboloPrevia r;
    // The deleter frees the symbol on every return path below.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    if (!s) {
        r.erro = QStringLiteral("zint sem memória");
        return r;
    }
    s->symbology = simbologia;
    // -1 keeps zint's own default for option_1.
    if (opcao1 != -1) s->option_1 = opcao1;
    s->option_2 = opcao2;
    s->option_3 = opcao3;
    s->input_mode = modoEntrada;
    // The preview draws its own interpretation line from `texto`.
    s->show_hrt = 0;
    if (dados.isEmpty()) {
        r.erro = QStringLiteral("sem dados");
        return r;
    }
    const int ret = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(dados.constData()),
                                    static_cast<int>(dados.size()));
    // Return values at ZINT_ERROR or above are failures; smaller non-zero values are warnings,
    // kept in `aviso` at the next check.
    if (ret >= ZINT_ERROR) {
        r.erro = QString::fromUtf8(s->errtxt);
        if (r.erro.isEmpty()) r.erro = QStringLiteral("zint recusou (%1)").arg(ret);
        return r;
    }
    if (ret != 0) r.aviso = QString::fromUtf8(s->errtxt);
    r.linhas = s->rows;
    r.colunas = s->width;
    // This rejects a symbol with no modules and caps it at 200 rows and 1152 columns.
    if (r.linhas <= 0 || r.colunas <= 0 || r.linhas > 200 || r.colunas > 144 * 8) {
        r.erro = QStringLiteral("símbolo vazio");
        return r;
    }
    r.modulos.resize(size_t(r.linhas) * size_t(r.colunas));
    for (int y = 0; y < r.linhas; ++y)
        for (int x = 0; x < r.colunas; ++x)
            r.modulos[size_t(y) * size_t(r.colunas) + size_t(x)] = (s->encoded_data[y][x >> 3] >> (x & 7)) & 1;
    r.texto = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
    return r;
}

Code128Zpl LeCode128Zpl(const QByteArray& campo) {
    Code128Zpl r;
    char atual = 'B';
    bool primeiro = true; // nothing encoded yet
    QByteArray cadeia;    // GS1: the element string with FNC1 as GS
    for (qsizetype k = 0; k < campo.size(); ++k) {
        const char c = campo[k];
        // A '>' as the last character has no code after it and is kept as a literal.
        if (c == '>' && k + 1 < campo.size()) {
            const char cod = campo[++k];
            switch (cod) {
            case '9': case ':': case ';':
                // A start code (>9 A, >: B, >; C) sets the subset only while nothing is encoded
                // yet; later it only marks a change.
                if (primeiro) {
                    r.subconjunto = cod == '9' ? 'A' : cod == ':' ? 'B' : 'C';
                    atual = r.subconjunto;
                } else {
                    r.trocas = true;
                }
                continue;
            case '5': case '6': case '7':
                atual = cod == '5' ? 'C' : cod == '6' ? 'B' : 'A';
                r.trocas = true;
                continue;
            case '8':
                // FNC1 as the first code makes the field GS1; a later FNC1 in GS1 data becomes the
                // GS separator between elements.
                if (primeiro) r.gs1 = true;
                else if (r.gs1) cadeia += '\x1D';
                primeiro = false;
                continue;
            case '<': case '0':
                r.dados += '>';
                r.legivel += QLatin1Char('>');
                cadeia += '>';
                primeiro = false;
                continue;
            case '=':
                r.dados += '~';
                r.legivel += QLatin1Char('~');
                primeiro = false;
                continue;
            // Other codes, such as other function codes, are consumed without adding data.
            default: // function codes: nothing shown
                primeiro = false;
                continue;
            }
        }
        // Subset C takes digits only: the printer skips anything else.
        if (atual == 'C' && !Digito(c)) continue;
        r.dados += c;
        cadeia += c;
        r.legivel += QChar::fromLatin1(c);
        primeiro = false;
    }
    // For GS1, `dados` becomes the bracketed string, while `legivel` keeps the raw characters.
    if (r.gs1) r.dados = ElementosGs1(cadeia);
    return r;
}

QByteArray ElementosGs1(const QByteArray& cadeia) {
    QByteArray r;
    // Each GS-separated part is parsed on its own, so a variable-length element runs to the end of
    // its part.
    for (const QByteArray& parte : cadeia.split('\x1D')) {
        qsizetype p = 0;
        while (p < parte.size()) {
            const TamanhoAi t = Tamanho(parte, p);
            // An AI cut short by the end of the part is taken as far as it goes. For example,
            // "0109501101530003211234" becomes "[01]09501101530003[21]1234".
            const qsizetype tamAi = std::min<qsizetype>(t.ai, parte.size() - p);
            r += '[' + parte.mid(p, tamAi) + ']';
            p += tamAi;
            const qsizetype tamDados = t.dados > 0 ? std::min<qsizetype>(t.dados, parte.size() - p) : parte.size() - p;
            r += parte.mid(p, tamDados);
            p += tamDados;
        }
    }
    return r;
}
