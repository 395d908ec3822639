/*
 * Formats a number by a mask. The mask is split into sections, and the section for the value's
 * sign is cut into literal, digit, point and comma pieces. Scanning those pieces gives the
 * decimals, the minimum digit counts and the thousands switch. The value is then rounded on its
 * shortest decimal text, and the pieces are written back with the digits placed in them.
 */
#include "FormatoNumero.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <vector>

namespace {

struct Pedaco {
    enum class Tipo { Texto, Digito, Ponto, Virgula } tipo;
    QString texto;  // Texto: the literal; Digito: "0" or "#"
};

// Splits at each ';' outside quotes; the quote characters stay in the section for pedacos, so
// "0.00;'-'0.00" gives "0.00" and "'-'0.00".
QStringList secoes(const QString& mascara) {
    QStringList out;
    QString atual;
    QChar aspas;
    for (const QChar c : mascara) {
        if (!aspas.isNull()) {
            if (c == aspas) aspas = QChar();
        } else if (c == '"' || c == '\'') {
            aspas = c;
        } else if (c == ';') {
            out << atual;
            atual.clear();
            continue;
        }
        atual += c;
    }
    out << atual;
    return out;
}

std::vector<Pedaco> pedacos(const QString& secao) {
    std::vector<Pedaco> out;
    for (int i = 0; i < secao.size(); ++i) {
        const QChar c = secao[i];
        if (c == '"' || c == '\'') {
            const int fim = secao.indexOf(c, i + 1);
            const int f = fim < 0 ? int(secao.size()) : fim;
            out.push_back({Pedaco::Tipo::Texto, secao.mid(i + 1, f - i - 1)});
            i = f;
        } else if (c == '0' || c == '#') {
            out.push_back({Pedaco::Tipo::Digito, QString(c)});
        } else if (c == '.') {
            out.push_back({Pedaco::Tipo::Ponto, {}});
        } else if (c == ',') {
            out.push_back({Pedaco::Tipo::Virgula, {}});
        } else {
            out.push_back({Pedaco::Tipo::Texto, QString(c)});
        }
    }
    return out;
}

// The shortest decimal text of |valor| rounded to `casas` decimals, half away from zero on the
// decimal digits (2.675 gives 2.68, as written).
void arredonda(double valor, int casas, QString& inteira, QString& fracao) {
    char buf[64];
    // to_chars writes the shortest text that reads back as the same double, so 2.675 is "2.675"
    // and rounding works on those digits.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::fixed);
    QString s = QString::fromLatin1(buf, int(r.ptr - buf));
    inteira = s.section('.', 0, 0);
    QString f = s.contains('.') ? s.section('.', 1, 1) : QString();
    const bool sobe = f.size() > casas && f[casas] >= '5';
    f = f.left(casas).leftJustified(casas, '0');
    QString digitos = inteira + f;
    // The carry runs leftward: 9.995 at 2 decimals gives digits 999, all become 0, a 1 is
    // prepended, and 1000 splits into 10 and 00.
    if (sobe) {
        int i = int(digitos.size()) - 1;
        for (; i >= 0; --i) {
            if (digitos[i] == '9') {
                digitos[i] = '0';
                continue;
            }
            digitos[i] = QChar(digitos[i].unicode() + 1);
            break;
        }
        if (i < 0) digitos.prepend('1');
    }
    inteira = digitos.left(digitos.size() - casas);
    fracao = digitos.right(casas);
    while (inteira.size() > 1 && inteira[0] == '0') inteira.remove(0, 1);
    // A zero integer part is left empty, so only the mask's '0' placeholders print it: 0.5 with
    // "#.00" gives ",50" with a comma separator.
    if (inteira == "0") inteira.clear();
}

} // namespace

QString FormatFloat(const QString& mascara, double valor, const Separadores& sep) {
    if (mascara.isEmpty()) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, valor);
        return QString::fromLatin1(buf, int(r.ptr - buf)).replace('.', sep.decimal);
    }
    const QStringList s = secoes(mascara);
    QString secao = s[0];
    bool comSinal = valor < 0;
    // An empty second or third section does not count, so the first section is used, with a minus
    // sign for negatives.
    if (valor < 0 && s.size() >= 2 && !s[1].isEmpty()) {
        secao = s[1];
        comSinal = false;
    } else if (valor == 0 && s.size() >= 3 && !s[2].isEmpty()) {
        secao = s[2];
    }
    const std::vector<Pedaco> p = pedacos(secao);

    int ponto = -1, primeiroDigito = -1, casas = 0, minimoFracao = 0, minimoInteiro = 0;
    bool milhar = false, zeroVisto = false;
    for (int i = 0; i < int(p.size()); ++i) {
        const Pedaco& x = p[size_t(i)];
        if (x.tipo == Pedaco::Tipo::Ponto && ponto < 0) ponto = i;
        if (x.tipo == Pedaco::Tipo::Virgula && ponto < 0) milhar = true;
        if (x.tipo != Pedaco::Tipo::Digito) continue;
        if (primeiroDigito < 0) primeiroDigito = i;
        if (ponto < 0) {
            if (x.texto == "0") zeroVisto = true;
            // The integer minimum counts from the first '0' before the point: "#,##0.000" needs 1
            // digit, "00000000" needs 8.
            if (zeroVisto) ++minimoInteiro;
        } else {
            ++casas;
            // minimoFracao is the position of the last '0' after the point, so "0.0#" keeps at
            // least one decimal.
            if (x.texto == "0") minimoFracao = casas;
        }
    }

    QString inteira, fracao;
    arredonda(valor, casas, inteira, fracao);
    // -0.004 with "0.00" rounds to an empty integer part and "00", so it prints 0,00 without a
    // minus.
    if (inteira.isEmpty() && fracao.count('0') == fracao.size()) comSinal = false;  // rounds to zero
    while (fracao.size() > minimoFracao && fracao.endsWith('0')) fracao.chop(1);
    inteira = inteira.rightJustified(minimoInteiro, '0');
    if (milhar)
        for (int i = int(inteira.size()) - 3; i > 0; i -= 3) inteira.insert(i, sep.milhar);

    // The integer digits go where the first digit of the mask is (or just before the point),
    // the decimals where the point is; the mask's other digits and commas print nothing.
    const int lugarInteiro = primeiroDigito >= 0 && (ponto < 0 || primeiroDigito < ponto) ? primeiroDigito
                             : ponto >= 0                                               ? ponto
                                                                                        : int(p.size());
    QString out;
    // Runs one step past the last piece, so the integer can go at the end: mask "Kg" with 12 gives
    // "Kg12".
    for (int i = 0; i <= int(p.size()); ++i) {
        if (i == lugarInteiro) out += inteira;
        if (i == int(p.size())) break;
        const Pedaco& x = p[size_t(i)];
        if (x.tipo == Pedaco::Tipo::Texto) out += x.texto;
        if (i == ponto && !fracao.isEmpty()) out += sep.decimal + fracao;
    }
    return comSinal ? '-' + out : out;
}
