// The decoders as sequences of frames, each with the decision it must bring: the weight read
// (or nothing), and whether the weight is offered, withdrawn or left as it was.

#include "BalancaTestes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace bt;

namespace {

// Marks a step that must read nothing; it is tested with isnan, since NaN never equals itself.
constexpr double Nada = std::numeric_limits<double>::quiet_NaN();

// "@liga" switches the weighing switch on, "@confirmada" confirms a weighing; anything else
// is a serial packet.
struct Passo {
    // Either a serial packet or one of the two commands above.
    QString quadro;
    Oferta oferta;
    double peso = Nada; // the weight read; Nada when the frame must change nothing
    // The confirmaAutomatica value the step must produce.
    bool automatica = false;
};

// One scenario: all its steps run in order on one decoder, so each decision depends on the
// readings before it.
struct Caso {
    const char* nome;
    QString modelo;
    // Optional; it changes the settings and the context before the decoder is configured.
    std::function<void(TParametrizacaoPeriferico&, ContextoPesagem&)> ajuste;
    std::vector<Passo> passos;
};

// Builds the model's settings and the ready context, applies the adjustment, then calls Configura
// and ProducaoIniciada before any packet. Commands call Liga or PesagemConfirmada; packets are
// checked for offer, reading, weight and automatic confirmation.
void Executa(const Caso& caso) {
    SCOPED_TRACE(caso.nome);
    TParametrizacaoPeriferico p = Parametros(caso.modelo);
    ContextoPesagem c = Contexto();
    if (caso.ajuste) caso.ajuste(p, c);
    DecodificadorBalanca d;
    d.Configura(p);
    d.ProducaoIniciada();
    int n = 0;
    for (const Passo& passo : caso.passos) {
        SCOPED_TRACE(QStringLiteral("passo %1: %2").arg(++n).arg(passo.quadro).toStdString());
        if (passo.quadro == "@liga") {
            d.Liga();
            continue;
        }
        if (passo.quadro == "@confirmada") {
            d.PesagemConfirmada();
            continue;
        }
        // The same context goes with every packet, so a case's adjustment holds for all of its
        // steps.
        const ResultadoLeitura r = d.PacoteSerial(passo.quadro, c);
        // Compared as names, so a failure prints Mantem, Oferece or Retira instead of a number.
        EXPECT_STREQ(NomeOferta(r.oferta), NomeOferta(passo.oferta));
        if (std::isnan(passo.peso)) {
            EXPECT_FALSE(r.lido);
            EXPECT_FALSE(r.mostraPesos());
        } else {
            EXPECT_TRUE(r.lido);
            EXPECT_DOUBLE_EQ(r.peso, passo.peso);
            ASSERT_TRUE(r.Peso_Gravar.has_value());
            // The weight to record is the net: Toledo(12.345) with the default 0.5 tare must give
            // 11.845.
            EXPECT_DOUBLE_EQ(*r.Peso_Gravar, passo.peso - c.p_tara);
        }
        EXPECT_EQ(r.confirmaAutomatica, passo.automatica);
    }
}

// Tare 0, so net equals gross, with no minimum or maximum check.
void SemValidacaoTaraZero(TParametrizacaoPeriferico&, ContextoPesagem& c) {
    c.p_tara = 0;
}
// Tare 0, with the minimum/maximum check on and limite_peso 0.5.
void ValidaTaraZero(TParametrizacaoPeriferico&, ContextoPesagem& c) {
    c.p_tara = 0;
    c.validaPesoMinimoMaximo = true;
    c.limite_peso = 0.5;
}

// Short names keep the step tables readable.
const auto R = Oferta::Retira;
const auto O = Oferta::Oferece;
const auto M = Oferta::Mantem;

} // namespace

TEST(DecodificadorBalanca, Toledo) {
    // TOLEDO frames end in CR (13). Toledo(12.345) is STX, "1E0", "012345", six zeros and CR, read
    // as 12.345 with three decimals. A first settled reading withdraws and an equal second one
    // offers; noise, letters in place of digits or a short frame change nothing.
    const std::vector<Caso> casos = {
        {"two equal settled readings offer",
         "TOLEDO",
         {},
         {{Toledo(12.345), R, 12.345}, {Toledo(12.345), O, 12.345}}},
        {"a first reading of 2.000 kg is not offered at once",
         "TOLEDO",
         {},
         {{Toledo(2), R, 2}, {Toledo(2), O, 2}}},
        {"a moving reading withdraws",
         "TOLEDO",
         {},
         {{Toledo(12.345), R, 12.345}, {Toledo(12.345), O, 12.345}, {Toledo(12.1, false), R, 12.1}}},
        {"a changed reading withdraws",
         "TOLEDO",
         {},
         {{Toledo(12.345), R, 12.345},
          {Toledo(12.345), O, 12.345},
          {Toledo(12.4), R, 12.4},
          {Toledo(12.4), O, 12.4}}},
        {"a drop to zero withdraws", "TOLEDO", {}, {{Toledo(5), R, 5}, {Toledo(5), O, 5}, {Toledo(0), R, 0}}},
        {"noise changes nothing",
         "TOLEDO",
         {},
         {{Toledo(12.345), R, 12.345},
          {"x#y" + CR, M},
          {STX + "1E0ABCDEF000000" + CR, M},
          {Toledo(12.345), O, 12.345},
          {STX + "1E0" + CR, M}}},
        {"frames without their start character (TCP)",
         "TOLEDO",
         {},
         {{"1E0012345000000" + CR, R, 12.345}, {"1E0012345000000" + CR + STX + "1E00", O, 12.345}}},
        {"the first of the two marks is the status",
         "TOLEDO",
         [](TParametrizacaoPeriferico& p, ContextoPesagem&) {
             // Status '0', moving '8': in "100012845000000" both marks after the 1 are '0', and
             // only the first one decides, as the third frame's '8' in that place withdraws.
             p.CaracterEstab = "0";
             p.CaracterOsc = "8";
         },
         {{STX + "100012845000000" + CR, R, 12.845},
          {STX + "100012845000000" + CR, O, 12.845},
          {STX + "180012845000000" + CR, R, 12.845}}},
        {"with validation a net of 0.900 kg is never offered",
         "TOLEDO",
         ValidaTaraZero,
         {{Toledo(0.9), R, 0.9}, {Toledo(0.9), R, 0.9}, {Toledo(0.9), R, 0.9}}},
        {"without validation 0.900 kg is offered",
         "TOLEDO",
         SemValidacaoTaraZero,
         {{Toledo(0.9), R, 0.9}, {Toledo(0.9), O, 0.9}}},
        {"no product chosen: readings are ignored",
         "TOLEDO",
         [](TParametrizacaoPeriferico&, ContextoPesagem& c) { c.produtoEscolhido = false; },
         {{Toledo(5), M}, {Toledo(5), M}}},
        {"weighing not active",
         "TOLEDO",
         [](TParametrizacaoPeriferico&, ContextoPesagem& c) { c.pesagemAtiva = false; },
         {{Toledo(5), M}, {Toledo(5), M}}},
    };
    // A new decoder runs each case, so no count or state crosses from one case to the next.
    for (const Caso& caso : casos)
        Executa(caso);
}

TEST(DecodificadorBalanca, Lider) {
    // LIDER frames carry the weight first: Lider(5) is STX, "005.000", status and ETX. Four equal
    // settled readings are needed to offer, and of two frames in one packet only the last, 5, is
    // read. After @liga a 12 kg reading is not offered however often it repeats, until a 1 kg
    // reading, below the 2 kg limit, clears the scale.
    const std::vector<Caso> casos = {
        {"four equal readings offer",
         "LIDER",
         {},
         {{Lider(5), R, 5}, {Lider(5), R, 5}, {Lider(5), R, 5}, {Lider(5), O, 5}}},
        {"a moving status withdraws",
         "LIDER",
         {},
         {{Lider(5), R, 5}, {Lider(5), R, 5}, {Lider(5), R, 5}, {Lider(5), O, 5}, {Lider(5, false), R, 5}}},
        {"two frames in one packet: the second counts", "LIDER", {}, {{Lider(3) + Lider(5), R, 5}}},
        {"frames without their start character (TCP)",
         "LIDER",
         {},
         {{"005.000E" + ETX + STX + "00", R, 5},
          {"005.000E" + ETX, R, 5},
          {"005.000E" + ETX, R, 5},
          {"005.000E" + ETX, O, 5}}},
        {"noise changes nothing",
         "LIDER",
         {},
         {{Lider(5), R, 5},
          {Lider(5), R, 5},
          {Lider(5), R, 5},
          {STX + "0x5.000E" + ETX, M},
          {Lider(5), O, 5}}},
        {"after a drop below the limit four fresh readings are needed",
         "LIDER",
         [](TParametrizacaoPeriferico&, ContextoPesagem& c) {
             // With a limit of 1 kg, the 0.1 reading restarts the count, so 4 kg needs four fresh
             // readings again.
             c.validaPesoMinimoMaximo = true;
             c.limite_peso = 1;
         },
         {{Lider(4), R, 4},
          {Lider(4), R, 4},
          {Lider(4), R, 4},
          {Lider(4), O, 4},
          {Lider(0.1), R, 0.1},
          {Lider(4), R, 4},
          {Lider(4), R, 4},
          {Lider(4), R, 4},
          {Lider(4), O, 4}}},
        {"a box left on the scale when weighing is switched on is never taken",
         "LIDER",
         [](TParametrizacaoPeriferico&, ContextoPesagem& c) { c.limite_peso = 2; },
         {{"@liga", M},
          {Lider(12), R, 12},
          {Lider(12), R, 12},
          {Lider(12), R, 12},
          {Lider(12), R, 12},
          {Lider(12), R, 12},
          {Lider(1), R, 1},
          {Lider(12), R, 12},
          {Lider(12), R, 12},
          {Lider(12), R, 12},
          {Lider(12), O, 12}}},
    };
    for (const Caso& caso : casos)
        Executa(caso);
}

TEST(DecodificadorBalanca, LibraTek) {
    // A LIBRATEK body is the status, ",GS,000000000001," and "%7.3f", so 1 + 17 + 7 = 25
    // characters. Dropping the status gives 24 and an extra E gives 26, and both are ignored. Over
    // TCP the bare body, without STX and ETX, is read the same way.
    const std::vector<Caso> casos = {
        {"two equal settled readings offer",
         "LIBRATEK",
         {},
         {{LibraTek(12.345), R, 12.345}, {LibraTek(12.345), O, 12.345}}},
        {"frames of 24 or 26 characters are ignored",
         "LIBRATEK",
         {},
         {{STX + LibraTekCorpo(5).mid(1) + ETX, M}, {STX + "E" + LibraTekCorpo(5) + ETX, M}}},
        {"a moving frame withdraws",
         "LIBRATEK",
         {},
         {{LibraTek(12.345), R, 12.345},
          {LibraTek(12.345), O, 12.345},
          {LibraTek(12.345, false), R, 12.345}}},
        {"frames without start and end characters (TCP)",
         "LIBRATEK",
         {},
         {{LibraTekCorpo(12.345), R, 12.345}, {LibraTekCorpo(12.345), O, 12.345}}},
        {"with validation a net of 0.900 kg is never offered",
         "LIBRATEK",
         ValidaTaraZero,
         {{LibraTek(0.9), R, 0.9}, {LibraTek(0.9), R, 0.9}}},
        {"a first reading of 2.000 kg is not offered at once",
         "LIBRATEK",
         {},
         {{LibraTek(2), R, 2}, {LibraTek(2), O, 2}}},
    };
    for (const Caso& caso : casos)
        Executa(caso);
}

TEST(DecodificadorBalanca, Digitron) {
    // DIGITRON frames hold the status at position 2 and seven weight characters from position 3,
    // counting STX as 1. Digitron(-1) sends "-01.000", read as -1. A nine-character weight such as
    // "99999.999" changes nothing, even when its status is moving.
    const std::vector<Caso> casos = {
        {"two equal settled readings offer, a moving one withdraws",
         "DIGITRON",
         {},
         {{Digitron(7), R, 7}, {Digitron(7), O, 7}, {Digitron(7.5, false), R, 7.5}}},
        {"a packet without a whole frame is no second reading",
         "DIGITRON",
         {},
         {{Digitron(7), R, 7}, {"lixo", M}, {STX + "E00", M}, {Digitron(7), O, 7}}},
        {"a minus sign makes the weight negative",
         "DIGITRON",
         {},
         {{Digitron(-1), R, -1}, {Digitron(-1), R, -1}}},
        {"frames without their start character (TCP)",
         "DIGITRON",
         {},
         {{"E007.000" + ETX + STX + "E0", R, 7}, {"E007.000" + ETX, O, 7}}},
        {"a weight wider than its field changes nothing",
         "DIGITRON",
         {},
         {{Digitron(7), R, 7}, {STX + "E99999.999" + ETX, M}, {STX + "I0007.0001" + ETX, M}, {Digitron(7), O, 7}}},
        {"with validation a net of 0.900 kg is never offered",
         "DIGITRON",
         ValidaTaraZero,
         {{Digitron(0.9), R, 0.9}, {Digitron(0.9), R, 0.9}}},
    };
    for (const Caso& caso : casos)
        Executa(caso);
}

TEST(DecodificadorBalanca, Generica) {
    // No stability character and two verifications: the first reading plus two equal repetitions,
    // so the third reading offers.
    auto repeticoes = [](TParametrizacaoPeriferico& p, ContextoPesagem&) {
        p.UtilizaEstabilizacaoBalanca = 0;
        p.QuantidadeVerificacaoPeso = 2;
    };
    // GENERICA frames are STX, status and six digits, so Generico(12.345) gives "E012345", read as
    // 12.345; with the stability character used, one settled reading offers. In automatic weighing
    // the first offer confirms, and later readings withdraw until a moving zero relieves the
    // scale, as after @confirmada. With TamanhoBuffer 8, STX plus "E012345" is exactly 8
    // characters; the 7-character frame and one with seven digits change nothing.
    const std::vector<Caso> casos = {
        {"the stability character offers at once; moving withdraws",
         "GENERICA",
         {},
         {{Generico(12.345), O, 12.345}, {Generico(12.3, false), R, 12.3}, {Generico(12.345), O, 12.345}}},
        {"frames without their start character (TCP)", "GENERICA", {}, {{"E012345" + ETX, O, 12.345}}},
        {"a settled zero withdraws", "GENERICA", {}, {{Generico(5), O, 5}, {Generico(0), R, 0}}},
        {"automatic weighing confirms once, then waits for the scale to be relieved",
         "GENERICA",
         [](TParametrizacaoPeriferico&, ContextoPesagem& c) { c.pesagemAutomatica = true; },
         {{Generico(5), O, 5, true},
          {Generico(5), R, 5},
          {Generico(6), R, 6},
          {Generico(0, false), R, 0},
          {Generico(6), O, 6, true}}},
        {"counted repetitions: the third equal reading is the first stable one",
         "GENERICA",
         repeticoes,
         {{Generico(5), R, 5}, {Generico(5), R, 5}, {Generico(5), O, 5}}},
        {"an unreadable frame is no repetition",
         "GENERICA",
         repeticoes,
         {{Generico(5), R, 5}, {STX + "E01A345" + ETX, M}, {Generico(5), R, 5}, {Generico(5), O, 5}}},
        {"without a stability rule nothing is ever stable",
         "GENERICA",
         [](TParametrizacaoPeriferico& p, ContextoPesagem&) {
             // Neither a stability character nor repetitions: every reading withdraws.
             p.UtilizaEstabilizacaoBalanca = 0;
             p.QuantidadeVerificacaoPeso = 0;
         },
         {{Generico(5), R, 5}, {Generico(5), R, 5}, {Generico(5), R, 5}}},
        {"a fixed frame length: short and long frames change nothing, the end characters beyond it do not count",
         "GENERICA",
         [](TParametrizacaoPeriferico& p, ContextoPesagem&) { p.TamanhoBuffer = 8; },
         {{STX + "E01234", M},
          {STX + "E012345" + ETX + "\r\n", O, 12.345},
          {STX + "E012345" + ETX + "xxxxx", M},
          {STX + "I0123456" + ETX, M},
          {STX + "E99999999999" + ETX, M},
          {Generico(12.345, false), R, 12.345}}},
        {"a free frame whose weight is wider than its field changes nothing",
         "GENERICA",
         {},
         {{Generico(5), O, 5},
          {STX + "E99999999999" + ETX, M},
          {STX + "I0123456" + ETX, M},
          {"E99999999999" + ETX, M},
          {Generico(5, false), R, 5},
          {STX + "E999999" + ETX, O, 999.999}}},
        {"with validation a net of zero or less is not offered",
         "GENERICA",
         [](TParametrizacaoPeriferico&, ContextoPesagem& c) {
             // Tare 1 with the check on: gross 0.8 is a net of -0.2 and withdraws, while gross 1.2
             // is a net of 0.2 and offers.
             c.p_tara = 1;
             c.validaPesoMinimoMaximo = true;
         },
         {{Generico(0.8), R, 0.8}, {Generico(1.2), O, 1.2}}},
        {"after a confirmation the scale must be relieved",
         "GENERICA",
         {},
         {{Generico(5), O, 5},
          {"@confirmada", M},
          {Generico(5), R, 5},
          {Generico(5, false), R, 5},
          {Generico(5), R, 5},
          {Generico(0, false), R, 0},
          {Generico(5), O, 5}}},
    };
    for (const Caso& caso : casos)
        Executa(caso);
}

// With protocoloBalancaPrix on and a weight requested, even a moving frame is offered and asks for
// confirmation by response.
TEST(DecodificadorBalanca, RespostaDeBalancaSobPedidoPedeConfirmacao) {
    TParametrizacaoPeriferico p = Parametros("GENERICA");
    p.UtilizaEstabilizacaoBalanca = 0;
    p.protocoloBalancaPrix = 1;
    DecodificadorBalanca d;
    d.Configura(p);
    d.PesoSolicitado();
    const ResultadoLeitura r = d.PacoteSerial(Generico(5, false), Contexto());
    EXPECT_EQ(r.oferta, Oferta::Oferece);
    EXPECT_TRUE(r.confirmaPorResposta);
    // Over TCP the answer is decoded but confirms nothing by itself.
    const QList<ResultadoLeitura> tcp =
        d.DadosTcp(Generico(5) + Generico(5) + Generico(5) + Generico(5), Contexto());
    ASSERT_FALSE(tcp.isEmpty());
    EXPECT_TRUE(tcp[0].lido);
    EXPECT_FALSE(tcp[0].confirmaPorResposta);
}

// A standard weight or a weight from file makes the decoder drop serial and TCP data; once both
// are cleared, a GENERICA frame offers at once.
TEST(DecodificadorBalanca, PadraoOuArquivoIgnoramPacotes) {
    DecodificadorBalanca d;
    d.Configura(Parametros("GENERICA"));
    d.ProducaoIniciada();
    ContextoPesagem c = Contexto();
    c.pesoPadrao = true;
    EXPECT_FALSE(d.PacoteSerial(Generico(5), c).lido);
    c.pesoPadrao = false;
    c.arquivoBalanca = true;
    EXPECT_FALSE(d.PacoteSerial(Generico(5), c).lido);
    EXPECT_TRUE(d.DadosTcp("E005000" + ETX + STX, c).isEmpty());
    c.arquivoBalanca = false;
    EXPECT_EQ(d.PacoteSerial(Generico(5), c).oferta, Oferta::Oferece);
}

TEST(DecodificadorBalanca, TcpEntregaCadaQuadroInteiro) {
    // Two frames in one read, then one split over two reads.
    DecodificadorBalanca d;
    TParametrizacaoPeriferico p = Parametros("TOLEDO");
    // TamanhoBuffer 16 with TOLEDO frames: two frames in one read give two results, Retira then
    // Oferece, as two separate packets would.
    p.TamanhoBuffer = 16;
    d.Configura(p);
    d.ProducaoIniciada();
    const ContextoPesagem c = Contexto();
    const QList<ResultadoLeitura> duas = d.DadosTcp(Toledo(3) + Toledo(3), c);
    ASSERT_EQ(duas.size(), 2);
    EXPECT_EQ(duas[0].oferta, Oferta::Retira);
    EXPECT_EQ(duas[1].oferta, Oferta::Oferece);
    const QString quadro = Toledo(4);
    // The first 7 characters, STX, "1E0" and "004", make no frame yet; the rest completes it and
    // yields one reading of 4.
    EXPECT_TRUE(d.DadosTcp(quadro.left(7), c).isEmpty());
    const QList<ResultadoLeitura> uma = d.DadosTcp(quadro.mid(7), c);
    ASSERT_EQ(uma.size(), 1);
    EXPECT_DOUBLE_EQ(uma[0].peso, 4);
}

TEST(DecodificadorBalanca, TextosDosPesos) {
    DecodificadorBalanca d;
    d.Configura(Parametros("LIDER"));
    ContextoPesagem c = Contexto();
    c.p_tara = 0.25;
    c.utilizaEmbalagemPlastica = true;
    c.taraAgregada = 0.5;
    const ResultadoLeitura lider = d.PacoteSerial(Lider(5), c);
    EXPECT_EQ(lider.textoBruto, "005.250"); // 5 - 0.25 + 0.5, as "#000.000"
    EXPECT_EQ(lider.textoLiquido, "004.750");
    // Configura switches the same decoder to GENERICA, whose texts use the plain "0.000" form:
    // 12.5 - 0.25 + 0.5 = 12.75 and 12.5 - 0.25 = 12.25.
    d.Configura(Parametros("GENERICA"));
    const ResultadoLeitura generica = d.PacoteSerial(Generico(12.5), c);
    EXPECT_EQ(generica.textoBruto, "12.750");
    EXPECT_EQ(generica.textoLiquido, "12.250");
    // The LIDER format keeps a sign and three integer digits; a tiny negative rounds to 0.000 with
    // no minus sign.
    EXPECT_EQ(FormataPesoLider(-1, '.'), "-001.000");
    EXPECT_EQ(FormataPeso(-0.0001, '.'), "0.000");
    // The idle result shows a waiting text, a net of zero and Oferece.
    const ResultadoLeitura espera = DecodificadorBalanca::AguardandoPesagem('.');
    EXPECT_EQ(espera.textoBruto, "Aguardando pesagem...");
    EXPECT_EQ(espera.textoLiquido, "0.000");
    EXPECT_EQ(espera.oferta, Oferta::Oferece);
}

TEST(DecodificadorBalanca, PassosDaPesagemAutomatica) {
    struct Linha {
        const char* nome;
        bool automatica;
        const char* origem;
        int generica;
        bool parametrizado;
        PassosPesagemAutomatica esperado;
    };
    // Each row gives desligaLiga, verificaQuantidadeProduzida, confirma and religaLiga, in that
    // order. A generic order skips the quantity check. A T line without a parametrized port also
    // skips religaLiga. Manual weighing only checks the quantity.
    const Linha linhas[] = {
        {"automatic, own order", true, "D", 0, true, {true, true, true, true}},
        {"automatic, generic order", true, "D", 1, true, {true, false, true, true}},
        {"automatic, carcass line, no scale port", true, "T", 0, false, {true, false, true, false}},
        {"not automatic", false, "D", 0, true, {false, true, false, false}},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        const PassosPesagemAutomatica p =
            ConfirmaPesagemAutomatica(l.automatica, l.origem, l.generica, l.parametrizado);
        EXPECT_EQ(p.desligaLiga, l.esperado.desligaLiga);
        EXPECT_EQ(p.verificaQuantidadeProduzida, l.esperado.verificaQuantidadeProduzida);
        EXPECT_EQ(p.confirma, l.esperado.confirma);
        EXPECT_EQ(p.religaLiga, l.esperado.religaLiga);
    }
}
