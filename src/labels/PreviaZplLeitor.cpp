/*
 * Splits a ZPL byte stream into ComandoZpl records and provides helpers that split parameters,
 * decode ^FH hex escapes and decode graphic payloads. LeComandosZpl reads the input once. It
 * tracks the current prefix characters and delimiter, which ^CC, ^CT and ^CD change for every
 * later command. Each command records the delimiter in force, so ParametrosZpl can split it later
 * without reading the stream again. DecodificaGraficoZpl inflates :Z64: data through Descomprime;
 * otherwise it expands the printer's hex compression nibble by nibble into exactly `total` bytes.
 */
#include "PreviaZplLeitor.h"

#include <algorithm>

#include <zlib.h>

namespace {

// ASCII only, independent of locale.
char Maiuscula(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// -1 for anything else lets callers treat a non-digit as a literal byte.
int ValorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A graphic a printer could hold; anything larger is refused rather than allocated.
constexpr int kMaiorGrafico = 8 * 1024 * 1024;

// zlib data inflated up to `limite` bytes, never beyond: a small text must not grow into
// gigabytes. `excede` tells whether there was more. Empty when the data is not zlib.
QByteArray Descomprime(const QByteArray& dados, int limite, bool* excede) {
    // The output is allocated at its full limit up front, and inflate writes into it without
    // growing it.
    QByteArray saida(limite, '\0');
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(limite);
    // With all input available and Z_FINISH, one call either ends the stream, fills the buffer
    // (Z_BUF_ERROR with avail_out 0) or stops on bad data.
    int r = inflate(&z, Z_FINISH);
    const qsizetype produzidos = qsizetype(limite) - z.avail_out;
    if (r == Z_BUF_ERROR && z.avail_out == 0) {
        // Full: one byte more tells whether the data goes on.
        Bytef mais = 0;
        z.next_out = &mais;
        z.avail_out = 1;
        r = inflate(&z, Z_FINISH);
        *excede = z.avail_out == 0;
    }
    inflateEnd(&z);
    // Data that produced nothing and did not end cleanly is taken as not zlib.
    if (produzidos == 0 && r != Z_STREAM_END) return {};
    saida.truncate(produzidos);
    return saida;
}

} // namespace

std::vector<ComandoZpl> LeComandosZpl(const QByteArray& zpl) {
    std::vector<ComandoZpl> comandos;
    char circunflexo = '^', til = '~', delimitador = ',';
    const qsizetype n = zpl.size();
    qsizetype i = 0;
    auto quebra = [](char c) { return c == '\r' || c == '\n'; };
    // Skipping breaks here lets a command whose letters are split across lines, such as "^F" then
    // "O", still read as FO.
    auto proximo = [&]() -> int { // next byte that is not a line break, or -1
        while (i < n && quebra(zpl[i])) ++i;
        return i < n ? static_cast<unsigned char>(zpl[i++]) : -1;
    };
    while (i < n) {
        const char c = zpl[i];
        // Compared with the current prefix characters, not with fixed '^' and '~', so a ^CC change
        // takes effect here.
        if (c != circunflexo && c != til) {
            // Bytes outside any command: the printer ignores them; kept as a nameless command
            // so that the preview can say so.
            ComandoZpl solto;
            solto.posicao = i;
            while (i < n && zpl[i] != circunflexo && zpl[i] != til) {
                if (!quebra(zpl[i])) solto.parametros += zpl[i];
                ++i;
            }
            // Runs holding only whitespace are dropped.
            if (!solto.parametros.trimmed().isEmpty()) comandos.push_back(std::move(solto));
            continue;
        }
        ComandoZpl cmd;
        cmd.posicao = i++;
        // The standard prefix is stored even when a custom character introduced the command: after
        // ^CC+, "+FO" gives prefixo '^'.
        cmd.prefixo = c == circunflexo ? '^' : '~';
        cmd.delimitador = delimitador;
        const int primeiro = proximo();
        if (primeiro >= 0) {
            cmd.codigo += Maiuscula(char(primeiro));
            // Example: "^A0N,30" gives codigo "A" and parametros "0N,30", while "^A@N,..." gives
            // "A@".
            const bool fonte = cmd.prefixo == '^' && cmd.codigo == "A";
            // ^A takes its font name as its first parameter, except ^A@ (a font by file name).
            if (!fonte || (i < n && zpl[i] == '@')) {
                const int segundo = proximo();
                if (segundo >= 0) cmd.codigo += Maiuscula(char(segundo));
            }
        }
        // These commands take exactly one character and skip the parameter loop, so whatever
        // follows becomes loose bytes or the next command.
        const bool trocaPrefixo = cmd.codigo == "CC" || cmd.codigo == "CT" || cmd.codigo == "CD";
        if (trocaPrefixo) {
            // One character, whatever it is: it may well be the prefix that follows.
            if (const int novo = proximo(); novo >= 0) cmd.parametros += char(novo);
        }
        while (!trocaPrefixo && i < n && zpl[i] != circunflexo && zpl[i] != til) {
            if (!quebra(zpl[i])) cmd.parametros += zpl[i];
            ++i;
        }
        // The change is applied after the command was built, so the command itself keeps the old
        // delimiter. The prefix in front of it does not matter: ~CC changes '^' just as ^CC does.
        if (!cmd.parametros.isEmpty()) {
            const char novo = cmd.parametros[0];
            if (cmd.codigo == "CC") circunflexo = novo;
            else if (cmd.codigo == "CT") til = novo;
            else if (cmd.codigo == "CD") delimitador = novo;
        }
        comandos.push_back(std::move(cmd));
    }
    return comandos;
}

// Example with maximo 3: "a,b,c,d" gives "a", "b" and "c,d". An empty text gives one empty piece,
// and a trailing delimiter gives a trailing empty piece.
QList<QByteArray> ParametrosZpl(const ComandoZpl& c, int maximo) {
    QList<QByteArray> partes;
    const QByteArray& p = c.parametros;
    qsizetype inicio = 0;
    for (qsizetype k = 0; k < p.size(); ++k) {
        // Once maximo-1 pieces exist, further delimiters stay inside the last piece.
        if (p[k] != c.delimitador || (maximo > 0 && partes.size() == maximo - 1)) continue;
        partes.append(p.mid(inicio, k - inicio));
        inicio = k + 1;
    }
    partes.append(p.mid(inicio));
    return partes;
}

// Example with indicator '_': "A_41B" becomes "AAB"; "_4" at the end, or "_4G", is copied
// unchanged.
QByteArray DecodificaHexCampo(const QByteArray& dados, char indicador) {
    QByteArray r;
    r.reserve(dados.size());
    for (qsizetype k = 0; k < dados.size(); ++k) {
        if (dados[k] == indicador && k + 2 < dados.size()) {
            const int a = ValorHex(dados[k + 1]), b = ValorHex(dados[k + 2]);
            if (a >= 0 && b >= 0) {
                r += char(a * 16 + b);
                k += 2;
                continue;
            }
        }
        r += dados[k];
    }
    return r;
}

QByteArray DecodificaGraficoZpl(const QByteArray& dados, int total, int bytesPorLinha, QStringList* avisos) {
    auto avisa = [&](const QString& t) {
        if (avisos) avisos->append(t);
    };
    if (total <= 0 || bytesPorLinha <= 0) {
        avisa(QStringLiteral("gráfico sem tamanho (total %1, bytes por linha %2)").arg(total).arg(bytesPorLinha));
        return {};
    }
    // The size is checked before anything is allocated, so a declared size caps the memory used.
    if (total > kMaiorGrafico) {
        avisa(QStringLiteral("gráfico de %1 bytes recusado (máximo %2)").arg(total).arg(kMaiorGrafico));
        return {};
    }
    const QByteArray d = dados.trimmed();
    // The encoding prefix is matched without regard to case.
    const QByteArray b64 = d.left(5).toUpper();
    if (b64 == ":B64:" || b64 == ":Z64:") {
        QByteArray corpo = d.mid(5);
        // Whatever follows the next ':' is the CRC; it is cut off and not checked.
        if (const qsizetype fim = corpo.indexOf(':'); fim >= 0) corpo.truncate(fim); // the CRC follows
        QByteArray bruto = QByteArray::fromBase64(corpo);
        if (b64 == ":Z64:") {
            bool excede = false;
            bruto = Descomprime(bruto, total, &excede);
            if (bruto.isEmpty()) avisa(QStringLiteral("gráfico :Z64: ilegível"));
            if (excede)
                avisa(QStringLiteral("gráfico :Z64: com mais de %1 bytes descomprimidos; o excesso foi ignorado").arg(total));
        }
        if (bruto.size() < total && !bruto.isEmpty())
            avisa(QStringLiteral("gráfico com %1 de %2 bytes").arg(bruto.size()).arg(total));
        // Short data is padded with zeros; longer :B64: data is cut to `total` without a warning.
        bruto.resize(total, '\0');
        return bruto;
    }

    // Two nibbles per byte; the row length in nibbles drives ',', '!' and ':'.
    const qsizetype nibblesLinha = qsizetype(bytesPorLinha) * 2;
    const qsizetype nibblesTotal = qsizetype(total) * 2;
    QByteArray nib; // one nibble value a byte
    nib.reserve(nibblesTotal);
    int repeticao = 0;
    qsizetype sobra = 0;
    for (const char ch : d) {
        // Once the graphic is full, only hex digits count as surplus.
        if (nib.size() >= nibblesTotal) {
            if (ValorHex(ch) >= 0) ++sobra;
            continue;
        }
        // Column inside the current row, in nibbles.
        const qsizetype naLinha = nib.size() % nibblesLinha;
        // Counts add up until a hex digit consumes them: G..Y mean 1..19 and g..z mean 20..400 in
        // steps of 20, so "hJ5" gives 40 + 4 = 44 copies of 5. Any other byte, such as a space, is
        // skipped and leaves a pending count in place.
        if (ch >= 'G' && ch <= 'Y') {
            repeticao += ch - 'F';
        } else if (ch >= 'g' && ch <= 'z') {
            repeticao += (ch - 'f') * 20;
        } else if (const int v = ValorHex(ch); v >= 0) {
            // The repeat is clamped to the space left, so a large count cannot grow the buffer
            // past total.
            const qsizetype vezes = std::min<qsizetype>(repeticao > 0 ? repeticao : 1, nibblesTotal - nib.size());
            nib.append(vezes, char(v));
            repeticao = 0;
        } else if (ch == ',' || ch == '!') {
            // At column 0 this fills a whole row; the fill never crosses into the next row.
            const qsizetype falta = std::min(nibblesLinha - naLinha, nibblesTotal - nib.size());
            nib.append(falta, char(ch == ',' ? 0 : 15));
            repeticao = 0;
        } else if (ch == ':') {
            // Copies the rest of the row from the same columns of the row above; on the first row
            // it fills with zeros instead.
            const qsizetype inicio = nib.size() - naLinha;
            const qsizetype falta = std::min(nibblesLinha - naLinha, nibblesTotal - nib.size());
            if (inicio >= nibblesLinha) {
                for (qsizetype k = 0; k < falta; ++k) nib.append(nib[inicio - nibblesLinha + naLinha + k]);
            } else {
                nib.append(falta, char(0));
            }
            repeticao = 0;
        }
    }
    // The shortfall is reported in whole bytes (nibbles halved, rounded down).
    if (nib.size() < nibblesTotal)
        avisa(QStringLiteral("gráfico com %1 de %2 bytes").arg(nib.size() / 2).arg(total));
    if (sobra > 0) avisa(QStringLiteral("gráfico com %1 dígitos a mais, ignorados").arg(sobra));
    nib.resize(nibblesTotal, '\0');
    QByteArray r(total, '\0');
    // Pairs are packed with the high nibble first, so nibbles 0xA then 0x3 give byte 0xA3.
    for (int k = 0; k < total; ++k) r[k] = char((nib[2 * k] << 4) | nib[2 * k + 1]);
    return r;
}
