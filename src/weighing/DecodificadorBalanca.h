#pragma once

// The station's scale decoding: the decoder of each scale model, the generic positional
// decoder (TBalanca), the scale file line, and the weighing state they share (armed for a new
// weighing, the last readings compared for stability, the counters). The window owns one,
// hands it every frame with the context of the moment, and applies what comes back.
//
// A frame may come with or without its start character (TCP frames come without it): the
// decoders read both alike, counting positions as in the serial packet, which begins with it.

#include "LeituraBalanca.h"
#include "Rotinas.h"
#include "TBalanca.h"

#include <QDateTime>
#include <QList>

#include <array>

class DecodificadorBalanca {
public:
    enum class Rotina { Nenhuma, Lider, Toledo, LibraTek, Digitron, Generica };

    // Weighing state that lives from reading to reading.
    struct Estado {
        // Armed: the next stable weight may be offered.
        bool Nova_Pesagem = false;
        // The weighing switch was just switched on: a load left on the scale reads 0.
        bool ligou = false;
        // Last reading of the scale file and the readings compared for stability (nPeso1..
        // npeso4). A value no reading equals (NaN) stands for "no reading yet".
        double nPeso = 0;
        std::array<double, 4> nPesos{};
        // Reading counters: the scale file (0..2), Lider (0..3), Toledo, LibraTek, Digitron (0..1).
        int contador = 0;
        int contador1 = 0;
        int contador2 = 0;
        // Net weight of the last reading shown.
        double Peso_Gravar = 0;
        // Whether the last decision offered the weight.
        bool ofertado = false;
        bool Gravou = false;
        int habilita_botao = 0;
    };

    DecodificadorBalanca();

    // Takes the scale's settings (ConfiguraRotinaBalanca for the generic decoder) and picks
    // the decoder: 'G' is the generic one, any other routine letter the model's by name.
    void Configura(const TParametrizacaoPeriferico& parametros);
    const TParametrizacaoPeriferico& Parametros() const { return parametros_; }
    Rotina RotinaEscolhida() const { return rotina_; }

    // A packet from the serial packet reader. Ignored with the standard weight or a scale file;
    // a request/response scale's answer also asks for the confirmation.
    ResultadoLeitura PacoteSerial(const QString& pacote, const ContextoPesagem& c);
    // Text received from a TCP scale: cut into frames (geraStringLeitura) and decoded, one
    // result per whole frame.
    QList<ResultadoLeitura> DadosTcp(const QString& texto, const ContextoPesagem& c,
                                     const QDateTime& agora = {});
    // The first line of the scale file (Timer2 tick; the window calls it with a product code
    // in Edit2, after recomputing the tare unless verifica_tara, with that tare in p_tara).
    ResultadoLeitura LinhaArquivo(const QString& linha, const ContextoPesagem& c);

    ResultadoLeitura LeituraLider(const QString& vString, const ContextoPesagem& c);
    ResultadoLeitura LeituraToledo(const QString& vString, const ContextoPesagem& c);
    ResultadoLeitura LeituraLibraTek(const QString& vString, const ContextoPesagem& c);
    ResultadoLeitura LeituraDigitron(const QString& vString, const ContextoPesagem& c);
    ResultadoLeitura LeituraGenerica(const QString& vString, const ContextoPesagem& c);

    // Production started (B_ProducaoClick): armed for the first weighing.
    void ProducaoIniciada();
    // The weighing switch b_Liga was switched on: readings start afresh, the offer is withdrawn.
    void Liga();
    // A weighing was confirmed on a station with a scale port: a new one needs the scale
    // relieved first.
    void PesagemConfirmada();
    // A request/response scale was asked for a weight: its answer may be offered.
    void PesoSolicitado();
    // The product changed while the scale must return to zero first (trocarProdBalancaZerada).
    void ProdutoTrocadoComBalancaZerada();
    // The print flow reset the station after a label (habilita_botao := 0).
    void EtiquetaImpressa();

    const Estado& estado() const { return estado_; }
    TBalanca& objBalanca() { return objBalanca_; }
    const TBalanca& objBalanca() const { return objBalanca_; }

    // Texts of a request/response scale waiting for its answer: offered, "Aguardando pesagem..."
    // as gross and "0.000" as net.
    static ResultadoLeitura AguardandoPesagem(QChar decimal);

private:
    ResultadoLeitura Decodifica(const QString& quadro, const ContextoPesagem& c);
    void Mostra(ResultadoLeitura& r, double peso, const ContextoPesagem& c, bool formatoLider = false);
    void Oferece(ResultadoLeitura& r, const ContextoPesagem& c);
    void Retira(ResultadoLeitura& r);
    void Rearma(double peso, const ContextoPesagem& c);
    void LeiturasDesdeInicio();
    // The stable step shared by Toledo, LibraTek and Digitron: a counter of two readings.
    void DecideDuasLeituras(ResultadoLeitura& r, double peso, const ContextoPesagem& c);
    double FatorModelo(double campo, const ContextoPesagem& c) const;
    // The frame as the serial packet reader gives it: with the start character in front (and
    // the end character behind for decoders that look for it) when it came without.
    QString ComoPacote(const QString& v, const QString& inicio, const QString& fim) const;

    TParametrizacaoPeriferico parametros_;
    Rotina rotina_ = Rotina::Nenhuma;
    TBalanca objBalanca_;
    Estado estado_;
};

// What ConfirmaPesagemAutomatica does after an offered weight, in order.
struct PassosPesagemAutomatica {
    bool desligaLiga = false;                 // switch b_Liga off
    bool verificaQuantidadeProduzida = false; // VerificaQuantidadeProduzida
    bool confirma = false;                    // click BitBtn3
    bool religaLiga = false;                  // switch b_Liga on again
};
PassosPesagemAutomatica ConfirmaPesagemAutomatica(bool pesagemAutomatica, const QString& origemLinha,
                                                  int generica, bool parametrizado);
