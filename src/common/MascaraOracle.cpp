/*
 * Formats numbers and dates as text under format masks. A number is turned into decimal digit
 * strings, so rounding never depends on binary error. decompoe builds them, multiplica applies V
 * and arredonda rounds half away from zero. interpreta parses the mask into a MascaraNumero, whose
 * positions NumeroMascaraOracle fills right to left before adding the sign, currency and padding.
 * A value too wide for its mask becomes '#' repeated to the mask's width. A date mask is scanned
 * element by element, with quoted text and punctuation copied through and FM switching padding off
 * and on.
 */
#include "MascaraOracle.h"

#include "Excecoes.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- numbers

// A value as decimal digits, so that rounding is the decimal rounding the masks promise
// (2.675 to two places is 2.68, whatever its binary form).
struct Decimal {
    bool negativo = false;
    std::string inteira;  // no leading zeros; empty for 0
    std::string fracao;   // no trailing zeros
};

// Starts from the shortest round-trip text of |v|, which to_chars may write in scientific form, so
// the exponent is folded into the position of the decimal point. E.g. 1.5e-05 gives digits 15 with
// the point at 1-5 = -4, so four zeros are prepended: inteira is empty and fracao is 000015.
Decimal decompoe(double v) {
    Decimal d;
    d.negativo = v < 0;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v));
    std::string s(buf, res.ptr);
    int expoente = 0;
    if (const auto e = s.find_first_of("eE"); e != std::string::npos) {
        expoente = std::stoi(s.substr(e + 1));
        s.resize(e);
    }
    std::string digitos = s;
    int ponto = int(s.size());
    if (const auto p = s.find('.'); p != std::string::npos) {
        digitos = s.substr(0, p) + s.substr(p + 1);
        ponto = int(p);
    }
    ponto += expoente;
    if (ponto < 0) {
        digitos.insert(0, size_t(-ponto), '0');
        ponto = 0;
    }
    if (ponto > int(digitos.size())) digitos.append(size_t(ponto) - digitos.size(), '0');
    d.inteira = digitos.substr(0, size_t(ponto));
    d.fracao = digitos.substr(size_t(ponto));
    // Stripping leading zeros leaves inteira empty for values below 1, and the zero and overflow
    // checks rely on that.
    d.inteira.erase(0, d.inteira.find_first_not_of('0') == std::string::npos ? d.inteira.size()
                                                                              : d.inteira.find_first_not_of('0'));
    while (!d.fracao.empty() && d.fracao.back() == '0') d.fracao.pop_back();
    return d;
}

// Moves the decimal point `casas` places to the right (the V element).
void multiplica(Decimal& d, int casas) {
    // A fraction shorter than casas is padded with zeros: 1.2 under V99 becomes inteira 120 with
    // an empty fracao.
    std::string f = d.fracao;
    if (int(f.size()) < casas) f.append(size_t(casas) - f.size(), '0');
    d.inteira += f.substr(0, size_t(casas));
    d.fracao = f.substr(size_t(casas));
    d.inteira.erase(0, std::min(d.inteira.size(), d.inteira.find_first_not_of('0')));
    while (!d.fracao.empty() && d.fracao.back() == '0') d.fracao.pop_back();
}

// Half away from zero, to `casas` decimal places; fracao comes out with exactly `casas` digits.
void arredonda(Decimal& d, int casas) {
    // Only the first dropped digit decides: 2.675 (fracao 675) rounds up to 2.68 at two places,
    // while 2.6749 stays 2.67.
    const bool sobe = int(d.fracao.size()) > casas && d.fracao[size_t(casas)] >= '5';
    d.fracao.resize(size_t(casas), '0');
    if (!sobe) return;
    std::string n = d.inteira + d.fracao;
    int i = int(n.size()) - 1;
    // The carry runs through the integer and fraction digits as one string: 9.995 at two places
    // turns 999 into 000, a 1 is prepended, and 1000 splits into 10 and 00.
    for (; i >= 0; --i) {
        if (n[size_t(i)] == '9') {
            n[size_t(i)] = '0';
        } else {
            ++n[size_t(i)];
            break;
        }
    }
    if (i < 0) n.insert(0, 1, '1');
    d.inteira = n.substr(0, n.size() - size_t(casas));
    d.fracao = n.substr(n.size() - size_t(casas));
    d.inteira.erase(0, std::min(d.inteira.size(), d.inteira.find_first_not_of('0')));
}

struct Posicao {
    bool digito;  // else a group separator
    bool zero;    // the element was 0
    QChar separador;
};

// inteira lists the integer positions from left to right, including the digits after V, and v
// counts those.
struct MascaraNumero {
    bool fm = false, brancoZero = false, cifrao = false, tm = false;
    enum class Sinal { Padrao, Inicio, Fim, MI, PR } sinal = Sinal::Padrao;
    std::vector<Posicao> inteira;
    bool temDecimal = false;
    QChar decimal;
    std::vector<bool> fracaoZero;  // per decimal digit: the element was 0
    int v = 0;                     // digits after V

    // Width of the overflow text: every position, plus one for the sign or two for PR. E.g.
    // 9G999D99 gives 5 + 1 + 2 + 1 = 9.
    int largura() const {
        int n = int(inteira.size()) + (temDecimal ? 1 : 0) + int(fracaoZero.size()) + (cifrao ? 1 : 0);
        return n + (sinal == Sinal::PR ? 2 : 1);
    }
};

[[noreturn]] void mascaraInvalida(const QString& mascara) {
    throw Excecao("Máscara de número inválida: \"" + mascara + "\"");
}

// Reads the upper-cased mask in one pass, with digitos telling whether a digit element has been
// seen. FM, B and $ may only come before the digits, and MI and PR only after them. Any other
// character raises Excecao naming the mask.
MascaraNumero interpreta(const QString& mascara, const Separadores& sep) {
    MascaraNumero m;
    const QString s = mascara.toUpper();
    bool digitos = false, aposV = false, fim = false;
    int i = 0;
    auto comeca = [&](const char* t) { return s.mid(i).startsWith(QLatin1String(t)); };
    while (i < s.size()) {
        if (fim) mascaraInvalida(mascara);  // nothing may follow S, MI or PR at the end
        if (comeca("FM")) {
            if (digitos) mascaraInvalida(mascara);
            m.fm = true;
            i += 2;
        } else if (comeca("TM")) {
            if (digitos || m.tm) mascaraInvalida(mascara);
            m.tm = true;
            i += 2;
            // TM may carry a 9 or E suffix, and any single-character element after TM is refused.
            if (i < s.size() && (s[i] == '9' || s[i] == 'E')) ++i;
            digitos = true;
        } else if (comeca("MI") || comeca("PR")) {
            if (!digitos || m.sinal != MascaraNumero::Sinal::Padrao) mascaraInvalida(mascara);
            m.sinal = comeca("MI") ? MascaraNumero::Sinal::MI : MascaraNumero::Sinal::PR;
            i += 2;
            fim = true;
        } else {
            const QChar c = s[i++];
            if (m.tm) mascaraInvalida(mascara);
            if (c == '9' || c == '0') {
                digitos = true;
                if (m.temDecimal)
                    m.fracaoZero.push_back(c == '0');
                else {
                    m.inteira.push_back({true, c == '0', {}});
                    // Digits after V stay integer positions, and v records how far the value is
                    // shifted: 99V99 has four integer positions and v = 2, and prints 1.23 as 123.
                    if (aposV) ++m.v;
                }
            } else if (c == ',' || c == 'G') {
                // A group separator needs a digit element to its left and belongs only to the
                // integer part.
                if (m.inteira.empty() || m.temDecimal || aposV) mascaraInvalida(mascara);
                m.inteira.push_back({false, false, c == 'G' ? sep.milhar : QChar(',')});
            } else if (c == '.' || c == 'D') {
                if (m.temDecimal || aposV) mascaraInvalida(mascara);
                m.temDecimal = true;
                m.decimal = c == 'D' ? sep.decimal : QChar('.');
            } else if (c == 'V') {
                if (m.temDecimal || aposV) mascaraInvalida(mascara);
                aposV = true;
            } else if (c == 'S') {
                if (m.sinal != MascaraNumero::Sinal::Padrao) mascaraInvalida(mascara);
                // S before the digits puts the sign in front; after them, S must be the last
                // element of the mask.
                m.sinal = digitos ? MascaraNumero::Sinal::Fim : MascaraNumero::Sinal::Inicio;
                fim = digitos;
            } else if (c == 'B' && !digitos) {
                m.brancoZero = true;
            } else if (c == '$' && !digitos && !m.cifrao) {
                m.cifrao = true;
            } else {
                mascaraInvalida(mascara);
            }
        }
    }
    // A mask needs at least one digit element, and its integer part may not end in a separator.
    if (!digitos) mascaraInvalida(mascara);
    if (!m.inteira.empty() && !m.inteira.back().digito) mascaraInvalida(mascara);
    return m;
}

// With no mask the value is written in full: "0" when the integer part is empty, then the
// fraction, and "-" only when some digit is non-zero.
QString textoCurto(double valor, QChar decimal) {
    Decimal d = decompoe(valor);
    QString s = QString::fromStdString(d.inteira.empty() ? "0" : d.inteira);
    if (!d.fracao.empty()) s += decimal + QString::fromStdString(d.fracao);
    return d.negativo && (d.inteira + d.fracao).find_first_not_of('0') != std::string::npos ? '-' + s : s;
}

} // namespace

// coube is set first and cleared only on overflow; a malformed mask raises from interpreta
// instead.
QString NumeroMascaraOracle(double valor, const QString& mascara, const Separadores& sep, bool* coube) {
    if (coube) *coube = true;
    if (mascara.trimmed().isEmpty()) return textoCurto(valor, sep.decimal);
    const MascaraNumero m = interpreta(mascara.trimmed(), sep);
    // Infinity and NaN have no digits to place, so they are shown as overflow.
    if (!std::isfinite(valor)) {
        if (coube) *coube = false;
        return QString(m.largura(), '#');
    }
    if (m.tm) {
        // Text minimum: as short as the number allows, without a leading zero.
        Decimal d = decompoe(valor);
        QString s = QString::fromStdString(d.inteira);
        if (!d.fracao.empty()) s += sep.decimal + QString::fromStdString(d.fracao);
        if (s.isEmpty()) s = "0";
        return d.negativo && s != "0" ? '-' + s : s;
    }

    Decimal d = decompoe(valor);
    // interpreta never lets V and a decimal point appear together, so a mask with V shifts the
    // value and then rounds it to a whole number.
    if (m.v > 0) multiplica(d, m.v);
    const int casas = int(m.fracaoZero.size());
    arredonda(d, casas);
    // Zero is tested after rounding: 0.004 under 9D99 becomes 0.00, so it loses any minus sign and
    // B blanks it.
    const bool zero = d.inteira.empty() && d.fracao.find_first_not_of('0') == std::string::npos;
    const bool negativo = d.negativo && !zero;

    int posicoesDigito = 0;
    for (const Posicao& p : m.inteira) posicoesDigito += p.digito ? 1 : 0;
    // Only integer digits can overflow: 1234.5 under 999D9 has four digits for three positions and
    // yields ###### (width 6).
    if (int(d.inteira.size()) > posicoesDigito) {
        if (coube) *coube = false;
        return QString(m.largura(), '#');
    }
    if (m.brancoZero && zero) return m.fm ? QString() : QString(m.largura(), ' ');

    // Integer part, right to left: the number's digits, then zeros from the leftmost 0 element.
    const int n = int(m.inteira.size());
    // zeroDesde is the leftmost 0 element; from there on, positions the number does not reach
    // print 0 instead of a blank.
    int zeroDesde = n;
    for (int k = 0; k < n; ++k)
        if (m.inteira[size_t(k)].digito && m.inteira[size_t(k)].zero) {
            zeroDesde = k;
            break;
        }
    std::vector<QChar> saida(size_t(n), QChar(' '));
    int inicio = n;  // first significant position
    int proximo = int(d.inteira.size()) - 1;
    // E.g. 5 under 0999 fills position 3 with 5 and positions 0 to 2 with zeros, giving 0005.
    // Under 9999 only position 3 is filled and the three positions before it become blanks.
    // Separators are skipped here, so a separator left of the number also turns into a blank.
    for (int k = n - 1; k >= 0; --k) {
        if (!m.inteira[size_t(k)].digito) continue;
        if (proximo >= 0) {
            saida[size_t(k)] = QChar(d.inteira[size_t(proximo--)]);
            inicio = k;
        } else if (k >= zeroDesde) {
            saida[size_t(k)] = '0';
            inicio = k;
        }
    }
    // A zero without decimals still shows its integer digit.
    if (inicio == n && casas == 0)
        for (int k = n - 1; k >= 0; --k)
            if (m.inteira[size_t(k)].digito) {
                saida[size_t(k)] = '0';
                inicio = k;
                break;
            }
    QString corpo;
    for (int k = inicio; k < n; ++k)
        corpo += m.inteira[size_t(k)].digito ? saida[size_t(k)] : m.inteira[size_t(k)].separador;
    const int brancos = inicio;  // every position left of the number is one blank

    if (m.temDecimal) {
        QString fracao = QString::fromStdString(d.fracao);
        // FM trims trailing fraction zeros but keeps those under a 0 element: 1.5 under FM9.99
        // gives 1.5, and under FM9.90 gives 1.50.
        if (m.fm)
            while (!fracao.isEmpty() && fracao.back() == '0' && !m.fracaoZero[size_t(fracao.size() - 1)])
                fracao.chop(1);
        corpo += m.decimal + fracao;
    }
    // The currency sign sits between the sign and the digits.
    if (m.cifrao) corpo.prepend('$');

    QString texto;
    // A positive value keeps a blank where the minus would go: before the number by default, after
    // it under MI, and on both sides under PR, whose negatives take angle brackets. FM drops these
    // blanks.
    switch (m.sinal) {
    case MascaraNumero::Sinal::Padrao:
        texto = negativo ? '-' + corpo : (m.fm ? corpo : ' ' + corpo);
        break;
    case MascaraNumero::Sinal::Inicio: texto = (negativo ? '-' : '+') + corpo; break;
    case MascaraNumero::Sinal::Fim: texto = corpo + (negativo ? '-' : '+'); break;
    case MascaraNumero::Sinal::MI: texto = corpo + (negativo ? "-" : (m.fm ? "" : " ")); break;
    case MascaraNumero::Sinal::PR: texto = negativo ? '<' + corpo + '>' : (m.fm ? corpo : ' ' + corpo + ' '); break;
    }
    if (m.fm) return texto;
    // Positions left of the number are blanks, so the text keeps the mask's width.
    return QString(brancos, ' ') + texto;
}

// ---------------------------------------------------------------- dates

namespace {

// The month and weekday names are Portuguese and are converted with fromUtf8 because some contain
// non-ASCII letters.
const char* const Meses[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO",
                             "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
const char* const MesesAbrev[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Sunday first, as the plant's territory counts the days of the week.
const char* const Dias[] = {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                            "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"};
const char* const DiasAbrev[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};
const char* const Romanos[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

// The elements, longer ones first where one begins another.
const char* const Elementos[] = {
    "Y,YYY", "SYYYY", "YYYY", "IYYY", "RRRR", "YYY", "IYY", "YY", "IY", "RR", "RM", "Y",
    "MONTH", "MON", "MM", "MI",
    "DAY", "DDD", "DD", "DY", "D",
    "HH24", "HH12", "HH", "SSSSS", "SS", "SCC", "CC",
    "A.M.", "P.M.", "AM", "PM",
    "FM", "FX", "J", "Q", "WW", "IW", "W",
};

// Names take the case of the element as written: "MON" JAN, "Mon" Jan, "mon" jan.
QString caixa(const QString& nome, const QString& elemento) {
    // Only the first two letters count, so "MOn" keeps the name in upper case.
    if (elemento[0].isLower()) return nome.toLower();
    if (elemento.size() > 1 && elemento[1].isLower()) return nome.left(1) + nome.mid(1).toLower();
    return nome;
}

// Pads with zeros to the element's width unless FM is on; a wider value is never cut.
QString numero(qint64 v, int digitos, bool fm) {
    return fm ? QString::number(v) : QString::number(v).rightJustified(digitos, '0');
}

// Without FM a full name is padded to the longest name in its list: MAIO under MONTH gets five
// blanks, reaching the nine characters of FEVEREIRO.
QString nome(const char* const* lista, int n, int indice, const QString& elemento, bool fm) {
    QString s = caixa(QString::fromUtf8(lista[indice]), elemento);
    if (fm) return s;
    int maior = 0;
    for (int k = 0; k < n; ++k) maior = std::max(maior, int(QString::fromUtf8(lista[k]).size()));
    return s.leftJustified(maior, ' ');
}

// QDate::weekNumber returns the ISO week and stores the ISO year through ano; near New Year that
// year can differ from the calendar year.
int semanaIso(const QDate& d, int* ano) { return d.weekNumber(ano); }

} // namespace

QString DataMascaraOracle(const QDateTime& valor, const QString& mascara) {
    // A blank mask falls back to DD/MM/YYYY. Any other mask is used untrimmed, so its spaces are
    // copied into the text.
    const QString mask = mascara.trimmed().isEmpty() ? QStringLiteral("DD/MM/YYYY") : mascara;
    const QDate d = valor.date();
    const QTime t = valor.time();
    QString out;
    bool fm = false;
    int i = 0;
    while (i < mask.size()) {
        const QChar c = mask[i];
        // Quoted text is copied without its quotes, and an unclosed quote raises.
        if (c == '"') {
            const int fecha = mask.indexOf('"', i + 1);
            if (fecha < 0) throw Excecao("Máscara de data inválida: \"" + mascara + "\"");
            out += mask.mid(i + 1, fecha - i - 1);
            i = fecha + 1;
            continue;
        }
        // Punctuation and blanks pass through; a letter or digit must begin a known element or the
        // mask raises.
        if (!c.isLetterOrNumber()) {
            out += c;
            ++i;
            continue;
        }
        QString elemento;
        // The first match in Elementos wins, so MONTH is taken whole instead of as MON followed by
        // TH.
        for (const char* e : Elementos)
            if (mask.mid(i, int(qstrlen(e))).compare(QLatin1String(e), Qt::CaseInsensitive) == 0) {
                elemento = mask.mid(i, int(qstrlen(e)));
                break;
            }
        if (elemento.isEmpty()) throw Excecao("Máscara de data inválida: \"" + mascara + "\"");
        // elemento keeps its written case for caixa, while e, its upper-case form, picks the
        // branch.
        i += int(elemento.size());
        const QString e = elemento.toUpper();
        // Some of the branches below: Y,YYY prints 2024 as 2,024 whatever FM says. CC is (ano +
        // 99) / 100, so 2000 is century 20 and 2001 is century 21. WW counts seven-day blocks from
        // 1 January, so day 8 begins week 2.
        const int ano = d.year();
        // A second FM turns padding back on for the elements after it. D and DAY take dayOfWeek (1
        // for Monday to 7 for Sunday) modulo 7, so Sunday is index 0 of Dias, and D prints 1 on
        // Sunday and 7 on Saturday. HH prints the hours 0 and 12 as 12.
        if (e == "FM") fm = !fm;
        else if (e == "FX") {}
        else if (e == "YYYY" || e == "RRRR" || e == "SYYYY") out += numero(ano, 4, fm);
        else if (e == "Y,YYY") out += QString::number(ano / 1000) + ',' + QString::number(ano % 1000).rightJustified(3, '0');
        else if (e == "YYY") out += numero(ano % 1000, 3, fm);
        else if (e == "YY" || e == "RR") out += numero(ano % 100, 2, fm);
        else if (e == "Y") out += QString::number(ano % 10);
        else if (e == "IYYY" || e == "IYY" || e == "IY") {
            // Only the ISO year is used here, so the week number semanaIso returns is discarded.
            int iso = 0;
            semanaIso(d, &iso);
            if (e == "IYYY") out += numero(iso, 4, fm);
            else if (e == "IYY") out += numero(iso % 1000, 3, fm);
            else out += numero(iso % 100, 2, fm);
        }
        else if (e == "MM") out += numero(d.month(), 2, fm);
        else if (e == "MONTH") out += nome(Meses, 12, d.month() - 1, elemento, fm);
        else if (e == "MON") out += caixa(QString::fromUtf8(MesesAbrev[d.month() - 1]), elemento);
        else if (e == "RM") {
            QString r = caixa(QString::fromLatin1(Romanos[d.month() - 1]), elemento);
            // Without FM a Roman month is padded to four characters, the width of VIII.
            out += fm ? r : r.leftJustified(4, ' ');
        }
        else if (e == "DD") out += numero(d.day(), 2, fm);
        else if (e == "DDD") out += numero(d.dayOfYear(), 3, fm);
        else if (e == "D") out += QString::number(d.dayOfWeek() % 7 + 1);
        else if (e == "DAY") out += nome(Dias, 7, d.dayOfWeek() % 7, elemento, fm);
        else if (e == "DY") out += caixa(QString::fromUtf8(DiasAbrev[d.dayOfWeek() % 7]), elemento);
        else if (e == "HH" || e == "HH12") out += numero(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2, fm);
        else if (e == "HH24") out += numero(t.hour(), 2, fm);
        else if (e == "MI") out += numero(t.minute(), 2, fm);
        else if (e == "SS") out += numero(t.second(), 2, fm);
        else if (e == "SSSSS") out += numero(t.msecsSinceStartOfDay() / 1000, 5, fm);
        else if (e == "AM" || e == "PM") out += caixa(t.hour() < 12 ? "AM" : "PM", elemento);
        else if (e == "A.M." || e == "P.M.") out += caixa(t.hour() < 12 ? "A.M." : "P.M.", elemento);
        else if (e == "J") out += QString::number(d.toJulianDay());
        else if (e == "Q") out += QString::number((d.month() - 1) / 3 + 1);
        else if (e == "WW") out += numero((d.dayOfYear() - 1) / 7 + 1, 2, fm);
        else if (e == "IW") out += numero(semanaIso(d, nullptr), 2, fm);
        else if (e == "W") out += QString::number((d.day() - 1) / 7 + 1);
        else if (e == "CC" || e == "SCC") out += numero((ano + 99) / 100, 2, fm);
    }
    return out;
}
