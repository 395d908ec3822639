#include "TBalanca.h"

#include "TextoBalanca.h"

#include <climits>
#include <cmath>

namespace {

// Only control characters (the end character, CR, LF) and spaces.
bool SoFimDeQuadro(const QString& resto) {
    for (const QChar ch : resto)
        if (ch.unicode() >= 0x20 && ch != ' ') return false;
    return true;
}

} // namespace

TBalanca::TBalanca() = default;

bool TBalanca::PesoCabeNoCampo(const QString& s) const {
    QString linha = s;
    linha.remove('\r').remove('\n');
    const qsizetype depois = qsizetype(FPosicaoInicioPeso) + FTamanhoPeso - 1; // 0-based index after the field
    if (FPosicaoInicioPeso < 1 || FTamanhoPeso < 1 || depois >= linha.size()) return true;
    return !linha.at(depois).isDigit();
}

QString TBalanca::RetornaCaracterEstabilizacao(const QString& s) const {
    return Copia(s, FPosicaoCaracterEstabilizacao < 1 ? s.size() + 1 : FPosicaoCaracterEstabilizacao, 1);
}

double TBalanca::LePesoPosicional(const QString& s, bool* lido) const {
    if (lido) *lido = false;
    QString linha = s;
    linha.remove('\r').remove('\n');
    QString campo = Copia(linha, FPosicaoInicioPeso, FTamanhoPeso);
    // A thousands comma and the decimal point are both written by some scales: the digits
    // alone, with the decimals the settings give, make the weight.
    qsizetype k = campo.indexOf(',');
    if (k >= 0) campo.remove(k, 1);
    k = campo.indexOf('.');
    if (k >= 0) campo.remove(k, 1);
    QString checagem = campo;
    k = checagem.indexOf('.');
    if (k >= 0) checagem.remove(k, 1);
    checagem.remove(' ');
    if (SomenteNumeros(campo) != checagem) return FPesoAnterior;

    bool ok = false;
    const double numero = LeNumeroPeso(campo, FSeparadorDecimal, &ok);
    const double peso = numero / std::pow(10.0, FCasasDecimaisPeso);
    if (!ok || !std::isfinite(peso)) return FPesoAnterior;
    if (lido) *lido = true;
    return peso;
}

void TBalanca::processarString(const QString& stringBalanca) {
    FStringProcessada = false;
    QString s = stringBalanca;
    if (FTamanhoBuffer > 0 && s.size() < FTamanhoBuffer) return;
    // What the scale sends beyond its frame may only be the frame's end (end character, line
    // end): anything more is a frame longer than the scale's, never a weight.
    if (FTamanhoBuffer >= 1 && s.size() > FTamanhoBuffer) {
        if (!SoFimDeQuadro(s.mid(FTamanhoBuffer))) return;
        s.truncate(FTamanhoBuffer);
    }
    // A free frame: digits that run on past the weight field mean a weight wider than the
    // field, whose digits cut out would be another weight (E99999999999 is no 999.999 kg).
    if (FTamanhoBuffer <= 0 && !PesoCabeNoCampo(s)) return;

    bool lido = false;
    const double peso = LePesoPosicional(s, &lido);
    // Noise is no reading: counting it as a repeat of the last weight would make a moving
    // weight stable.
    if (!lido) return;

    FPeso = peso;
    if (FPeso == FPesoAnterior) {
        if (QuantidadeVezesPesoVerificado < INT_MAX) ++QuantidadeVezesPesoVerificado;
    } else {
        QuantidadeVezesPesoVerificado = 0;
    }

    if (FUtilizaEstabilizacaoBalanca == 1 && !FCaracterPesoEstavel.isEmpty() &&
        RetornaCaracterEstabilizacao(s) == FCaracterPesoEstavel)
        FPesoEstavel = true;
    else
        FPesoEstavel =
            FUtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado >= FQuantidadeVerificacoesPeso;
    // Without any stability rule no reading is ever stable.
    if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0) FPesoEstavel = false;
    // A request/response scale answers only with a settled weight.
    if (FUtilizaProtocoloPrt1) FPesoEstavel = true;

    FPesoAnterior = FPeso;
    FPesoEstavelAnterior = FPesoEstavel;
    FStringProcessada = true;
}

QString TBalanca::geraStringLeitura(const QString& str) {
    const int n = FTamanhoBuffer > 0 ? FTamanhoBuffer : TamanhoQuadroTcpPadrao;
    FStringSerial += str;
    QString quadro;
    if (FStringSerial.size() >= n) {
        const QString inicio =
            FCaracterInicioString > 0 ? CaracterDoCodigo(FCaracterInicioString) : QString(QChar(0));
        const qsizetype a = inicio.isEmpty() ? -1 : FStringSerial.indexOf(inicio);
        if (a >= 0) {
            const QString candidato = FStringSerial.mid(a + 1, n);
            if (candidato.size() < n) {
                FStringSerial.remove(0, a);
            } else {
                quadro = candidato;
                FStringSerial.remove(0, a + 1 + n);
            }
        }
    }
    if (FStringSerial.size() > LimiteBufferTcp) FStringSerial = FStringSerial.right(LimiteBufferTcp);
    return quadro;
}
