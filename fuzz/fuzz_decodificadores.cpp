// The station's decoding on any bytes, in any order with the station's events: no crash, no
// hang, and the weighing state within its rules after every step:
//   - counters within their cycles, readings finite or "no reading", weights finite;
//   - an offer only for a weight read from that frame, above zero;
//   - a frame with nothing readable asks for no change;
//   - the texts shown read back as numbers.

#include "Entrada.h"
#include "common/Numeros.h"
#include "weighing/DecodificadorBalanca.h"

#include <cmath>

namespace {

// Model and routine type are tied by index: Modelos[4] is "GENERICA", the one model that gets
// routine type "G" below, so both arrays must keep this order.
const char* const Modelos[] = {"LIDER", "TOLEDO", "LIBRATEK", "DIGITRON", "GENERICA", "OUTRA"};
// Start and end characters are drawn from this set separately, so a frame may use the same code
// for both.
const int Codigos[] = {0, 2, 3, 13, 10, 'E'};

// Checks a single result: an offer needs a read frame, a weight above zero and a value to record.
// Automatic confirmation needs an offer. An unread frame shows and records nothing. Any shown text
// must parse with '.' as the decimal point.
void ConfereResultado(const ResultadoLeitura& r) {
    if (r.oferta == Oferta::Oferece) {
        EXIGE(r.lido);
        EXIGE(r.peso > 0);
        EXIGE(r.Peso_Gravar.has_value());
    }
    if (r.confirmaAutomatica) EXIGE(r.oferta == Oferta::Oferece);
    if (!r.lido) {
        EXIGE(!r.mostraPesos() && !r.Peso_Gravar.has_value());
    } else {
        EXIGE(std::isfinite(r.peso));
    }
    if (r.mostraPesos()) {
        bool ok = false;
        TextoParaReal(r.textoBruto, '.', &ok);
        EXIGE(ok);
        TextoParaReal(r.textoLiquido, '.', &ok);
        EXIGE(ok);
    }
}

// The state after a step: the offer as the step's decisions left it.
void ConfereEstado(const DecodificadorBalanca& d, bool ofertado, bool confirmouAutomatica) {
    const DecodificadorBalanca::Estado& e = d.estado();
    // Each counter must stay inside its own cycle: 0..2, 0..3 and 0..1.
    EXIGE(e.contador >= 0 && e.contador <= 2);
    EXIGE(e.contador1 >= 0 && e.contador1 <= 3);
    EXIGE(e.contador2 >= 0 && e.contador2 <= 1);
    // NaN is the "no reading" mark among the stored weights, so only infinities fail here.
    for (const double n : e.nPesos)
        EXIGE(std::isnan(n) || std::isfinite(n));
    EXIGE(std::isfinite(e.nPeso));
    EXIGE(std::isfinite(e.Peso_Gravar));
    EXIGE(std::isfinite(d.objBalanca().Peso()));
    EXIGE(d.objBalanca().BufferTcp().size() <= TBalanca::LimiteBufferTcp);
    // After an automatic confirmation, no new weighing may be left pending.
    if (confirmouAutomatica) EXIGE(!e.Nova_Pesagem);
    EXIGE(e.ofertado == ofertado);
}

// Replays the results' offers over the flag held before the step: Mantem keeps it, and any other
// value sets it to whether that result offers. For example, true before with [Mantem, Oferece]
// stays true; a final non-Mantem that is not Oferece gives false.
void Confere(const DecodificadorBalanca& d, const QList<ResultadoLeitura>& rs, bool ofertadoAntes) {
    bool ofertado = ofertadoAntes;
    for (const ResultadoLeitura& r : rs) {
        ConfereResultado(r);
        if (r.oferta != Oferta::Mantem) ofertado = r.oferta == Oferta::Oferece;
    }
    // Only the last result's automatic confirmation is held against Nova_Pesagem, since later
    // frames in the same batch may start a new weighing.
    ConfereEstado(d, ofertado, !rs.isEmpty() && rs.last().confirmaAutomatica);
}

} // namespace

// The input is read in a fixed order: scale settings first, then the weighing context, then events
// until it runs out, so one prefix always builds the same configuration.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    Entrada e(dados, tamanho);
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    const int modelo = e.ate(6);
    p.Balanca = Modelos[modelo];
    p.TipoRotinaBalanca = modelo == 4 ? "G" : "M";
    p.CaracterInicio = Codigos[e.ate(6)];
    p.CaracterFim = Codigos[e.ate(6)];
    p.CaracterEstab = e.bit() ? QString(QChar(e.byte())) : QStringLiteral("E");
    p.CaracterOsc = e.bit() ? QString(QChar(e.byte())) : QStringLiteral("I");
    // Subtracting one also feeds -1 to positions, sizes and decimals.
    p.PosicoesInicioEstab = e.ate(12) - 1;
    p.PosicoesInicioPeso = e.ate(12) - 1;
    p.TamanhoString = e.ate(12) - 1;
    p.NumeroDecimais = e.ate(8) - 1;
    p.UtilizaEstabilizacaoBalanca = e.ate(2);
    p.QuantidadeVerificacaoPeso = e.ate(4);
    // The buffer size is drawn only when the first draw is zero; otherwise it stays zero and no
    // byte is used for it.
    p.TamanhoBuffer = e.ate(3) == 0 ? e.ate(40) : 0;
    p.protocoloBalancaPrix = e.ate(5) == 0 ? 1 : 0;

    ContextoPesagem c;
    c.pesagemAtiva = e.ate(8) != 0;
    c.parametrizado = e.ate(4) != 0;
    c.validaPesoMinimoMaximo = e.bit();
    c.detalhesProdutoAbertos = e.ate(4) != 0;
    c.produtoEscolhido = e.ate(4) != 0;
    c.pesagemAutomatica = e.bit();
    c.utilizaEmbalagemPlastica = e.bit();
    // Bytes scaled to small weights: a byte of 200 gives a limit of 20.0, a tare of 4.0 and an
    // aggregated tare of 2.0.
    c.limite_peso = e.byte() / 10.0;
    c.p_tara = e.byte() / 50.0;
    c.taraAgregada = e.byte() / 100.0;
    c.origemLinha = e.bit() ? "T" : "D";

    DecodificadorBalanca d;
    d.Configura(p);
    d.ProducaoIniciada();
    while (!e.acabou()) {
        // Taken before the event, because the events that decode nothing must leave the flag as it
        // was.
        const bool antes = d.estado().ofertado;
        switch (e.ate(12)) {
        case 0:
            d.Liga();
            // Switching on must clear any offer.
            ConfereEstado(d, false, false);
            break;
        case 1:
            d.PesagemConfirmada();
            ConfereEstado(d, antes, false);
            break;
        case 2:
            d.PesoSolicitado();
            ConfereEstado(d, antes, false);
            break;
        case 3:
            Confere(d, {d.LinhaArquivo(e.pedaco(), c)}, antes);
            break;
        case 4:
        case 5:
        case 6:
            // TCP data may hold several frames or only part of one, so the call returns any number
            // of results, each of which is checked.
            Confere(d, d.DadosTcp(e.pedaco(), c), antes);
            break;
        default:
            Confere(d, {d.PacoteSerial(e.pedaco(), c)}, antes);
        }
    }
    return 0;
}
