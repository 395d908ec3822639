#pragma once

// What the decoders read from the station and what they hand back to it. The window fills a
// ContextoPesagem from its own state for every reading, and applies the ResultadoLeitura:
// the weight labels, Peso_Gravar, the confirm button with its lamp, and the automatic
// confirmation.

#include <QChar>
#include <QString>

#include <optional>

struct ContextoPesagem {
    // Weighing accepts weights (pesagemAtiva); every decoder does nothing while it is false.
    bool pesagemAtiva = false;
    // The station has a scale port (TerminalSemPortaSerial is 0).
    bool parametrizado = true;
    // Total tare of the product, as shown (p_tara), and the tare added back to the shown gross
    // weight with plastic packaging (taraAgregada, used when utilizaEmbalagemPlastica).
    double p_tara = 0;
    double taraAgregada = 0;
    bool utilizaEmbalagemPlastica = false;
    // The lot validates weights (validaPesoMinimoMaximo) and the product's lowest box weight.
    bool validaPesoMinimoMaximo = false;
    double limite_peso = 0;
    // The product details are open (Q_DetalhesProduto) and a product is chosen (Label5 holds
    // a description other than "-").
    bool detalhesProdutoAbertos = false;
    bool produtoEscolhido = false;
    // Automatic weighing (CheckBox2), standard weight (CheckBox5), a scale file configured
    // (arquivo_balanca): the last two make scale packets be ignored.
    bool pesagemAutomatica = false;
    bool pesoPadrao = false;
    bool arquivoBalanca = false;
    // Production origin of the line (v_origem): "T" reads the scale file's Toledo line in tenths.
    QString origemLinha;
    // Decimal separator of the shown weights and of the weight fields ('.' in the station).
    QChar separadorDecimal = '.';
};

enum class Oferta {
    Mantem,  // the confirm button and its lamp stay as they are
    Oferece, // enable BitBtn3 and light LedConfirma
    Retira,  // disable BitBtn3 and switch LedConfirma off
};

struct ResultadoLeitura {
    // A weight was read from the frame. False also when the frame was ignored or unreadable:
    // then nothing else here asks for a change.
    bool lido = false;
    // The weight as the scale gave it (kg).
    double peso = 0;
    // Texts for lblPesoBruto and lblPesoLiq; empty when the labels stay as they are.
    QString textoBruto;
    QString textoLiquido;
    // The new net weight for Peso_Gravar, when the reading sets it.
    std::optional<double> Peso_Gravar;
    Oferta oferta = Oferta::Mantem;
    // A weight was offered with automatic weighing on: run ConfirmaPesagemAutomatica now.
    bool confirmaAutomatica = false;
    // The answer of a request/response scale: run the confirmation with the scale packet as
    // sender (BitBtn31Click).
    bool confirmaPorResposta = false;
    // Text of the generic decoder's error dialog, when it failed.
    QString erro;

    bool mostraPesos() const { return !textoBruto.isEmpty(); }
};

// Formats of the weight labels: "###0.000" for every decoder, "#000.000" for Lider.
QString FormataPeso(double peso, QChar decimal);
QString FormataPesoLider(double peso, QChar decimal);
