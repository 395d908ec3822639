/*
 * Checks the weighing rules in RegrasPesagem with fixed inputs: how a box's tare is made up, when
 * a piece count, a print date or a variable standard weight is refused and with what message, and
 * which standard-weight switches are checked, enabled or shown. A refusal comes back as an
 * optional message that is empty when the input passes, so each case compares the exact text the
 * operator would see. The standard-weight cases start from one input set and change one or two
 * fields at a time, so each expectation shows the effect of those fields alone.
 */
#include "weighing/RegrasPesagem.h"

#include <gtest/gtest.h>

// Each case gives the DadosTara fields in their declaration order and then the expected tare,
// trolley, hook and aggregated tare. The first works out as 0.700 - (0.500 - 0.050) = 0.250, with
// 0.500 aggregated. The last shows that ComporTara itself returns a negative tare (1.0 aggregated
// from 0.2) and leaves refusing it to the caller.
TEST(RegrasPesagem, TareOfABox) {
    const struct {
        const char* nome;
        DadosTara d;
        double tara, carretilha, gancheira, agregada;
    } casos[] = {
        {"plastic packaging: 0.700 - (0.500 - 0.050)",
         {true, 0.050, 0.500, 0, 0.700}, 0.250, 0, 0, 0.500},
        {"the order's tare wins over the product's gross", {false, 0, 0.3, 0.9, 0.7}, 0.900, 0, 0, 0},
        {"CCO takes the company's trolley when its own is 0, and its own hook tare",
         {false, 0, 0, 0, 1.0, "CCO", 0, true, 0.2, 0.45, 1.2}, 1.650, 0.45, 0.2, 0},
        {"hooks only when the product uses them", {false, 0, 0, 0, 1.0, "CCO", 0.5, false, 0.2, 0.45, 1.2}, 1.5, 0.5, 0, 0},
        {"recipient and rods", {false, 0, 0, 0, 0.5, "", 0, false, 0, 0, 0, 2.4}, 2.9, 0, 0, 0},
        {"negative: the caller refuses", {true, 0, 1.0, 0, 0.2}, -0.8, 0, 0, 1.0},
    };
    for (const auto& c : casos) {
        const Tara t = ComporTara(c.d);
        EXPECT_DOUBLE_EQ(t.p_tara, c.tara) << c.nome;
        EXPECT_DOUBLE_EQ(t.carretilha, c.carretilha) << c.nome;
        EXPECT_DOUBLE_EQ(t.gancheira, c.gancheira) << c.nome;
        EXPECT_DOUBLE_EQ(t.taraAgregada, c.agregada) << c.nome;
    }
    // With the recipient on, 3 rods at 0.8 give 2.4 for the rods, and adding 1.1 for the recipient
    // gives a total of 3.5. With the recipient off the total is 0 whatever the other inputs are.
    const TaraRecipiente r = CalculaTaraRecipiente(true, 3, 0.8, 1.1);
    EXPECT_DOUBLE_EQ(r.total, 3.5);
    EXPECT_DOUBLE_EQ(r.varas, 2.4);
    EXPECT_DOUBLE_EQ(CalculaTaraRecipiente(false, 3, 0.8, 1.1).total, 0);
}

// The refusal text names the configured range, here "(6 a 10)". A count of 0 always passes, limits
// of 0 count as no limit, and a lot that does not validate lets an out-of-range count through.
// Fractional limits are printed without trailing zeros, as "2.5".
TEST(RegrasPesagem, PiecesRange) {
    const QString fora = "A quantidade de peças informada está fora do intervalo configurado em Programação de "
                         "Produção - Detalhes Programação de Produção - Aba - Produtos a Produzir (6 a 10) !";
    const struct {
        const char* nome;
        int pecas;
        double min, max;
        bool valida;
        // The expected refusal text, or nullopt when the count is accepted.
        std::optional<QString> recusa;
    } casos[] = {
        {"0 always passes", 0, 6, 10, true, std::nullopt},
        {"inside", 8, 6, 10, true, std::nullopt},
        {"below, lot validates", 5, 6, 10, true, fora},
        {"above, lot validates", 11, 6, 10, true, fora},
        {"below, lot does not validate", 5, 6, 10, false, std::nullopt},
        {"limits left empty are no limits", 37, 0, 0, true, std::nullopt},
        {"only a minimum", 3, 6, 0, true,
         QString(fora).replace("(6 a 10)", "(6 a 0)")},
        {"fractional limits print short", 2, 2.5, 0, true, QString(fora).replace("(6 a 10)", "(2.5 a 0)")},
    };
    for (const auto& c : casos) EXPECT_EQ(RecusaPecas(c.pecas, c.min, c.max, c.valida), c.recusa) << c.nome;
}

// The allowed dates are today plus or minus the configured days, with both ends included. With 2
// days around 10/03/2027, the 8th and the 12th pass and the 7th is refused with that window in the
// message.
TEST(RegrasPesagem, PrintDateWindowAndVariableStandardWeight) {
    const QDate hoje(2027, 3, 10);
    EXPECT_FALSE(RecusaDataImpressao(QDate(2027, 3, 8), hoje, 2));
    EXPECT_FALSE(RecusaDataImpressao(QDate(2027, 3, 12), hoje, 2));
    EXPECT_EQ(RecusaDataImpressao(QDate(2027, 3, 7), hoje, 2),
              QString("Data de Impressão não permitida! \r\nSão válidas apenas datas entre 08/03/2027 e 12/03/2027 "
                      "conforme limite de 2 dias configurado nos parametros de produção, aba Pesagem Desossa!"));

    // The station's separators print 1100 as "1,100.000" in the refusal message.
    const Separadores estacao{'.', ','};
    // The accepted net range is the standard weight minus the lower tolerance up to the standard
    // weight plus the upper one: 20.0 - 0.1 = 19.9 up to 20.0 + 0.2 = 20.2. A value of 20.201 is
    // one gram over and is refused.
    EXPECT_FALSE(RecusaPesoPadraoVariavel(19.9, 20.0, 0.1, 0.2, estacao)) << "the bound itself, in grams";
    EXPECT_FALSE(RecusaPesoPadraoVariavel(20.2, 20.0, 0.1, 0.2, estacao));
    EXPECT_EQ(RecusaPesoPadraoVariavel(20.201, 20.0, 0.1, 0.2, estacao),
              QString("Peso Líquido Inválido\rDeve estar entre 19.900 Kg e 20.200 Kg !"));
    // With a standard of 1200, a lower tolerance of 100 and an upper tolerance of 0, the range is
    // 1100 to 1200, so a weight of 1.0 is refused.
    EXPECT_EQ(RecusaPesoPadraoVariavel(1.0, 1200.0, 100, 0, estacao),
              QString("Peso Líquido Inválido\rDeve estar entre 1,100.000 Kg e 1,200.000 Kg !"));
}

// The base input allows standard weight from the employee, the product details and the permission,
// has automatic offal printing on and line type "I". Each case below copies it and changes only
// what it tests.
TEST(RegrasPesagem, StandardWeightSwitchesByProductAndLine) {
    EntradaPesoPadrao base;
    base.funcionarioUsaPesoPadrao = base.detalhesProduto = base.permitePesoPadrao = true;
    base.impressaoAutomaticaMiudos = true;
    base.tipoLinha = "I";

    EntradaPesoPadrao fixo = base;
    fixo.tipoPesoPadrao = "A";
    // A fixed standard weight ("A") checks, enables and shows the standard-weight switch.
    // Automatic weighing is neither checked nor enabled, and multiple weighing stays enabled.
    EstadoPesoPadrao s = DecidePesoPadrao(fixo);
    EXPECT_TRUE(s.pesoPadrao.marcado && s.pesoPadrao.habilitado && s.pesoPadrao.visivel);
    EXPECT_FALSE(s.pesagemAutomatica.marcado || s.pesagemAutomatica.habilitado);
    EXPECT_TRUE(s.multiplas.habilitado);
    EXPECT_FALSE(s.pesoPadraoVariavel.visivel);

    // Variable standard weight on an "I" line follows the offal parameter only with ValidaTipoI.
    EntradaPesoPadrao variavel = base;
    variavel.tipoPesoPadrao = "V";
    EXPECT_FALSE(DecidePesoPadrao(variavel).pesagemAutomatica.marcado);
    variavel.validaTipoI = true;
    s = DecidePesoPadrao(variavel);
    EXPECT_TRUE(s.pesagemAutomatica.marcado);
    EXPECT_TRUE(s.pesoPadraoVariavel.marcado && s.pesoPadraoVariavel.visivel && !s.pesoPadraoVariavel.habilitado);
    EXPECT_FALSE(s.pesoPadrao.visivel || s.multiplas.habilitado);
    // With prix set, automatic weighing is not checked, even though the rest of the input is the
    // same as in the case that checked it.
    variavel.prix = true;
    EXPECT_FALSE(DecidePesoPadrao(variavel).pesagemAutomatica.marcado) << "request/response scales never weigh alone";

    // Without standard weight "I" follows the offal parameter when the product changed.
    EntradaPesoPadrao sem = base;
    // Standard weight is not permitted here, but the product changed and is enabled.
    sem.permitePesoPadrao = false;
    sem.produtoOuItemMudou = sem.produtoHabilitado = true;
    s = DecidePesoPadrao(sem);
    EXPECT_TRUE(s.pesagemAutomatica.marcado && s.pesagemAutomatica.habilitado);
    EXPECT_FALSE(s.pesoPadrao.marcado || s.pesoPadrao.habilitado);
    EXPECT_TRUE(s.pesoPadrao.visivel);
    EXPECT_FALSE(s.multiplas.marcado || s.multiplas.habilitado);
    // With the same product as before, the automatic-weighing switch is not checked.
    sem.produtoOuItemMudou = false;
    EXPECT_FALSE(DecidePesoPadrao(sem).pesagemAutomatica.marcado) << "the same product keeps the switch as it is";
}
