// The scale file: its line decoded every tick, offered after three close readings.

#include "weighing/ArquivoBalanca.h"
#include "BalancaTestes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace bt;

namespace {

// Marks a tick whose line must leave the weights unshown.
constexpr double Nada = std::numeric_limits<double>::quiet_NaN();

// One step of a case: a line fed to the decoder, the offer expected, and the gross weight expected
// on display.
struct Tique {
    QString linha; // "@liga" switches the weighing switch on
    Oferta oferta;
    double bruto = Nada; // the gross weight shown; Nada when the line changes nothing
};

// A scale model, an optional change to the weighing context, and the ticks fed in order to one
// decoder.
struct Caso {
    const char* nome;
    QString modelo;
    std::function<void(ContextoPesagem&)> ajuste;
    std::vector<Tique> tiques;
};

} // namespace

TEST(ArquivoBalanca, LinhaDoArquivo) {
    const auto R = Oferta::Retira;
    const auto O = Oferta::Oferece;
    const auto M = Oferta::Mantem;
    // R, O and M stand for Oferta::Retira, Oferece and Mantem. In these cases three readings
    // within 100 g offer the weight, and after switching on, a reading above limite_peso shows 0
    // until a lighter one comes.
    const std::vector<Caso> casos = {
        {"three equal readings offer",
         "LIDER",
         {},
         {{"005.000", R, 5}, {"005.000", R, 5}, {"005.000", O, 5}, {"005.400", R, 5.4}}},
        {"1.2 and 1.3 differ by exactly 100 g",
         "LIDER",
         {},
         {{"001.200", R, 1.2}, {"001.250", R, 1.25}, {"001.300", O, 1.3}}},
        {"0.2 kg apart is no settled weight",
         "LIDER",
         {},
         {{"001.200", R, 1.2}, {"001.300", R, 1.3}, {"001.400", R, 1.4}}},
        {"an empty scale is never offered",
         "DIGITRON",
         {},
         {{"000.000", R, 0}, {"000.000", R, 0}, {"000.000", R, 0}, {"000.000", R, 0}}},
        {"a first reading of 3.000 kg after switching on is not offered at once",
         "LIDER",
         [](ContextoPesagem& c) { c.limite_peso = 5; },
         {{"@liga", M}, {"003.000", R, 3}, {"003.000", R, 3}, {"003.000", O, 3}}},
        {"a box left on the scale when switching on reads 0 until the scale is relieved",
         "LIDER",
         [](ContextoPesagem& c) { c.limite_peso = 2; },
         {{"@liga", M},
          {"012.000", R, 0},
          {"012.000", R, 0},
          {"012.000", R, 0},
          {"001.000", R, 1},
          {"012.000", R, 12},
          {"012.000", R, 12},
          {"012.000", O, 12}}},
        {"unreadable lines change nothing",
         "LIDER",
         {},
         {{"005.000", R, 5}, {"abc", M}, {"", M}, {"005.000", R, 5}, {"005.000", O, 5}}},
        {"a model the file does not know is no reading", "GENERICA", {}, {{"005.000", M}}},
        {"Toledo: six digits at position 4 in hundredths", "TOLEDO", {}, {{"xyz001234", R, 12.34}}},
        {"Toledo on a carcass line: tenths",
         "TOLEDO",
         [](ContextoPesagem& c) { c.origemLinha = "T"; },
         {{"xyz001234", R, 123.4}}},
        {"automatic weighing confirms at the offer",
         "LIDER",
         [](ContextoPesagem& c) { c.pesagemAutomatica = true; },
         {{"005.000", R, 5}, {"005.000", R, 5}, {"005.000", O, 5}, {"005.000", R, 5}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TParametrizacaoPeriferico p = Parametros(caso.modelo);
        ContextoPesagem c = Contexto();
        // Each case gets a fresh decoder and context, so no state carries between cases.
        if (caso.ajuste) caso.ajuste(c);
        DecodificadorBalanca d;
        d.Configura(p);
        d.ProducaoIniciada();
        int n = 0;
        for (const Tique& t : caso.tiques) {
            SCOPED_TRACE(QStringLiteral("tique %1: %2").arg(++n).arg(t.linha).toStdString());
            // "@liga" never reaches the decoder as a line; it only calls Liga.
            if (t.linha == "@liga") {
                d.Liga();
                continue;
            }
            const ResultadoLeitura r = d.LinhaArquivo(t.linha, c);
            EXPECT_STREQ(NomeOferta(r.oferta), NomeOferta(t.oferta));
            if (std::isnan(t.bruto)) {
                EXPECT_FALSE(r.mostraPesos());
                continue;
            }
            EXPECT_EQ(r.textoBruto, FormataPeso(t.bruto, '.'));
            ASSERT_TRUE(r.Peso_Gravar.has_value());
            // The weight to store is the gross weight floored at zero minus the tare: a gross of 5
            // with tare t gives 5 - t, and a gross of 0 gives -t.
            EXPECT_DOUBLE_EQ(*r.Peso_Gravar, (t.bruto > 0 ? t.bruto : 0) - c.p_tara);
            // Automatic confirmation is expected only on an offering tick of an automatic
            // weighing.
            EXPECT_EQ(r.confirmaAutomatica, c.pesagemAutomatica && r.oferta == Oferta::Oferece);
        }
    }
}

// A missing file gives no line; an existing one gives its first line without the CRLF and is
// deleted by the read.
TEST(ArquivoBalanca, PrimeiraLinhaEArquivoApagado) {
    QTemporaryDir dir;
    const QString caminho = dir.filePath("peso.txt");
    EXPECT_FALSE(LeLinhaArquivoBalanca(caminho).has_value());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("012.345\r\nsegunda linha\r\n");
    f.close();
    // The "?" fallback makes a missing value fail the comparison instead of throwing.
    EXPECT_EQ(LeLinhaArquivoBalanca(caminho).value_or("?"), "012.345");
    EXPECT_FALSE(QFile::exists(caminho));
}
