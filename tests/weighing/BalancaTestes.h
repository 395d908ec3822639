#pragma once

// Settings and frames of the scale models as the simulator speaks them, for the weighing tests.

#include "weighing/DecodificadorBalanca.h"

#include <QString>

#include <cstdio>

namespace bt {

inline const QString STX = QString(QChar(2));
inline const QString ETX = QString(QChar(3));
inline const QString CR = QStringLiteral("\r");

// The settings that decode the simulator's frames of each model (positions count the start
// character, as in the serial packet).
inline TParametrizacaoPeriferico Parametros(const QString& modelo) {
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.Balanca = modelo;
    p.TipoRotinaBalanca = modelo == "GENERICA" ? "G" : "M";
    p.balancaComunicacao = "S";
    p.CaracterInicio = 2;
    p.CaracterFim = modelo == "TOLEDO" ? 13 : 3;
    p.CaracterEstab = "E";
    p.CaracterOsc = "I";
    p.NumeroDecimais = 3;
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    if (modelo == "GENERICA") {
        p.PosicoesInicioEstab = 2;
        p.PosicoesInicioPeso = 3;
        p.TamanhoString = 6;
        p.UtilizaEstabilizacaoBalanca = 1;
        p.QuantidadeVerificacaoPeso = 0;
    } else if (modelo == "DIGITRON") {
        p.PosicoesInicioEstab = 2;
        p.PosicoesInicioPeso = 3;
        p.TamanhoString = 7;
    }
    return p;
}

// A station ready to weigh: a product chosen and its details open, tare 0.5 kg, no validation.
inline ContextoPesagem Contexto() {
    ContextoPesagem c;
    c.pesagemAtiva = true;
    c.parametrizado = true;
    c.p_tara = 0.5;
    c.detalhesProdutoAbertos = true;
    c.produtoEscolhido = true;
    return c;
}

inline QString Num(const char* formato, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, formato, v);
    return QString::fromLatin1(buf);
}
inline QString Digitos(double kg, int n = 6) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0*lld", n, static_cast<long long>(kg * 1000 + (kg < 0 ? -0.5 : 0.5)));
    return QString::fromLatin1(buf);
}

// Frames, settled ('E') or moving ('I').
inline QString Generico(double kg, bool estavel = true) {
    return STX + (estavel ? "E" : "I") + Digitos(kg) + ETX;
}
inline QString Lider(double kg, bool estavel = true) {
    return STX + Num("%07.3f", kg) + (estavel ? "E" : "I") + ETX;
}
inline QString Toledo(double kg, bool estavel = true) {
    return STX + "1" + (estavel ? "E" : "I") + "0" + Digitos(kg) + "000000" + CR;
}
inline QString LibraTekCorpo(double kg, bool estavel = true) {
    return QString(estavel ? "E" : "I") + ",GS,000000000001," + Num("%7.3f", kg);
}
inline QString LibraTek(double kg, bool estavel = true) {
    return STX + LibraTekCorpo(kg, estavel) + ETX;
}
inline QString Digitron(double kg, bool estavel = true) {
    return STX + (estavel ? "E" : "I") + Num("%07.3f", kg) + ETX;
}

inline const char* NomeOferta(Oferta o) {
    switch (o) {
    case Oferta::Mantem:
        return "Mantem";
    case Oferta::Oferece:
        return "Oferece";
    case Oferta::Retira:
        return "Retira";
    }
    return "?";
}

} // namespace bt
