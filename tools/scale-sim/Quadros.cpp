/*
 * Builds the frames a simulated scale sends and turns a script of steps into the list of writes to
 * make. Quadro lays one weight out in the chosen model's format between the start and end
 * characters of FormatoQuadro; MontaRoteiro parses the steps in order, gets bytes from Quadro or
 * Desescapa, and attaches pending waits to the next write. AjustaPadroesDoModelo reads f.modelo,
 * so it gives Toledo's end character only once the model is set.
 */
#include "Quadros.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace {

QByteArray Caracter(int codigo) {
    // Codes 0 and 256 or above give no byte, so such a start or end leaves the frame without it.
    return codigo > 0 && codigo < 256 ? QByteArray(1, char(codigo)) : QByteArray();
}

// The weight as whole units of the last implied decimal, zero-padded to `digitos` (a minus
// sign takes the first place).
QByteArray Digitos(double kg, int decimais, int digitos) {
    // 12.345 kg with 3 decimals and 6 digits gives 12345, printed 012345; -1.5 kg with 2 decimals
    // gives -150, printed -00150.
    const long long unidades = std::llround(kg * std::pow(10.0, decimais));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0*lld", digitos, unidades);
    return QByteArray(buf);
}

// The weight with its decimal point, zero-padded to `largura` characters.
QByteArray ComPonto(double kg, int largura, bool zeros) {
    char buf[64];
    // 12.5 kg at width 7 gives 012.500 with zeros and " 12.500" without.
    std::snprintf(buf, sizeof buf, zeros ? "%0*.3f" : "%*.3f", largura, kg);
    return QByteArray(buf);
}

} // namespace

bool LeModelo(const QString& nome, Modelo* modelo) {
    const QString n = nome.trimmed().toLower();
    if (n == "generic" || n == "generico" || n == "generica")
        *modelo = Modelo::Generico;
    else if (n == "lider")
        *modelo = Modelo::Lider;
    else if (n == "toledo")
        *modelo = Modelo::Toledo;
    else if (n == "libratek")
        *modelo = Modelo::LibraTek;
    else if (n == "digitron")
        *modelo = Modelo::Digitron;
    else
        return false;
    return true;
}

void AjustaPadroesDoModelo(FormatoQuadro& f) {
    f.inicio = 2;
    // Toledo frames end with character 13 and the others with 3; all start with 2.
    f.fim = f.modelo == Modelo::Toledo ? 13 : 3;
}

QByteArray Quadro(const FormatoQuadro& f, double kg, bool estavel) {
    const char marca = estavel ? f.estavel : f.oscilando;
    QByteArray corpo;
    switch (f.modelo) {
    case Modelo::Generico:
        corpo = QByteArray(1, marca) + Digitos(kg, f.decimais, f.largura);
        break;
    case Modelo::Lider:
        corpo = ComPonto(kg, 7, true) + QByteArray(1, marca);
        break;
    case Modelo::Toledo:
        // Status words A, B (the stability mark) and C, the weight and the tare in six digits.
        corpo = "1" + QByteArray(1, marca) + "0" + Digitos(kg, f.decimais, 6) + "000000";
        break;
    case Modelo::LibraTek: {
        // The counter is shared by every call for the life of the process and stays within 12
        // digits by wrapping at 10^12.
        static long long sequencia = 0;
        char seq[16];
        std::snprintf(seq, sizeof seq, "%012lld", ++sequencia % 1000000000000LL);
        corpo = QByteArray(1, marca) + ",GS," + seq + "," + ComPonto(kg, 7, false);
        break;
    }
    case Modelo::Digitron:
        corpo = QByteArray(1, marca) + ComPonto(kg, 7, true);
        break;
    }
    return Caracter(f.inicio) + corpo + Caracter(f.fim);
}

QByteArray Desescapa(const QString& texto) {
    const QByteArray t = texto.toLatin1();
    QByteArray out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A backslash at the very end is kept as it is.
        if (t[i] != '\\' || i + 1 >= t.size()) {
            out += t[i];
            continue;
        }
        const char c = t[++i];
        // \x needs two characters after it that parse as hex, as in \x0d for byte 13; otherwise
        // the x falls to the switch and is written as a plain x.
        if (c == 'x' && i + 2 < t.size()) {
            bool ok = false;
            const int v = t.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(v);
                i += 2;
                continue;
            }
        }
        switch (c) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 's':
            out += ' ';
            break;
        default:
            // Any other escaped character stands for itself, so a doubled backslash gives one.
            out += c;
        }
    }
    return out;
}

bool MontaRoteiro(const QStringList& passos, const FormatoQuadro& f, Roteiro* roteiro, QString* erro) {
    QStringList linhas;
    // A step may hold several lines, split at ';' or line breaks; '#' starts a comment to the end
    // of the line.
    for (const QString& p : passos)
        for (const QString& l : p.split(QRegularExpression("[;\n]")))
            linhas << l;
    int pausa = 0;
    for (const QString& bruta : linhas) {
        const QString linha = bruta.section('#', 0, 0).trimmed();
        if (linha.isEmpty()) continue;
        const QString comando = linha.section(' ', 0, 0, QString::SectionSkipEmpty).toLower();
        const QString resto = linha.section(' ', 1, -1, QString::SectionSkipEmpty);
        const QStringList args = resto.split(' ', Qt::SkipEmptyParts);
        auto numero = [&](int k, double padrao, bool* ok) {
            *ok = true;
            // A missing argument yields the default, which callers pick out of range so a missing
            // weight or time is caught.
            if (k >= args.size()) return padrao;
            return args[k].toDouble(ok);
        };
        auto falha = [&](const QString& porque) {
            *erro = QStringLiteral("passo \"%1\": %2").arg(linha, porque);
            return false;
        };
        auto acrescenta = [&](const QByteArray& bytes) {
            Escrita e;
            e.bytes = bytes;
            e.pausaAntes = pausa;
            pausa = 0;
            roteiro->escritas << e;
        };
        bool ok1 = false, ok2 = false;
        if (comando == "stable" || comando == "moving" || comando == "zero") {
            const bool zero = comando == "zero";
            // -1e300 marks a missing weight. For zero the count is the first argument: "zero 3"
            // sends three zero frames, "stable 12.5 3" three stable frames of 12.5 kg.
            const double kg = zero ? 0 : numero(0, -1e300, &ok1);
            if (!zero && (!ok1 || kg == -1e300)) return falha("peso em kg esperado");
            const int n = int(numero(zero ? 0 : 1, 1, &ok2));
            if (!ok2 || n < 1) return falha("quantidade inválida");
            for (int k = 0; k < n; ++k)
                acrescenta(Quadro(f, kg, comando != "moving"));
        } else if (comando == "double") {
            const double kg = numero(0, -1e300, &ok1);
            if (!ok1 || kg == -1e300) return falha("peso em kg esperado");
            // Two frames in one write, so they reach the reader together.
            acrescenta(Quadro(f, kg, true) + Quadro(f, kg, true));
        } else if (comando == "garbage" || comando == "raw") {
            if (resto.isEmpty()) return falha("texto esperado");
            acrescenta(Desescapa(resto));
        } else if (comando == "wait") {
            const double ms = numero(0, -1, &ok1);
            if (!ok1 || ms < 0) return falha("milissegundos esperados");
            // Waits add up and go to the next write: "wait 100; wait 50; stable 1" makes that
            // frame wait 150 ms.
            pausa += int(ms);
        } else if (comando == "interval") {
            const double ms = numero(0, -1, &ok1);
            if (!ok1 || ms < 1) return falha("milissegundos esperados");
            // An interval change is a write of its own and leaves a pending wait for the frame
            // after it.
            Escrita e;
            e.novoIntervalo = int(ms);
            roteiro->escritas << e;
        } else if (comando == "loop") {
            roteiro->repete = true;
        } else {
            // The first bad step stops parsing; writes added before it stay in roteiro.
            return falha("comando desconhecido");
        }
    }
    // A wait at the end becomes a write with no bytes so the pause still happens.
    if (pausa > 0) {
        Escrita e;
        e.pausaAntes = pausa;
        roteiro->escritas << e;
    }
    return true;
}
