/*
 * Checks the product rules that need no database: weight limits per production line type, the
 * default piece count and whether the operator may edit it, the description font size by text
 * length, and which production day a moment belongs to. The first two tests are tables run case by
 * case, each under a SCOPED_TRACE so a failure names its case.
 */
#include "common/RegrasProduto.h"

#include <gtest/gtest.h>

using namespace produto;

TEST(RegrasProdutoTest, WeightLimitsByLineType) {
    // In the expected values, the D row without item limits is 1.7 and 0.7 times its gross 20 (34
    // and 14). The T row is 1.9 and 0.9 times 80 (152 and 72), despite the item's 70 to 95. On D
    // the item's 18 to 24 replace the computed limits, and on E with only a maximum the minimum
    // stays 0.7 times 10.
    struct Caso {
        const char* nome;
        const char* linha;
        double bruto, minimoItem, maximoItem;
        double maximo, minimo;
    } casos[] = {
        {"deboning without item limits", "D", 20, 0, 0, 34, 14},
        {"deboning with the item's limits", "D", 20, 18, 24, 24, 18},
        {"only a maximum on the item", "E", 10, 0, 12, 12, 7},
        {"bone-in carcass ignores the item", "T", 80, 70, 95, 152, 72},
        {"no gross weight", "M", 0, 0, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const LimitesPeso l = LimitesPesoProduto(c.linha, c.bruto, c.minimoItem, c.maximoItem);
        EXPECT_DOUBLE_EQ(l.maximo, c.maximo);
        EXPECT_DOUBLE_EQ(l.minimo, c.minimo);
    }
}

TEST(RegrasProdutoTest, PiecesDefault) {
    DadosPecas linhaInforma;
    linhaInforma.linhaInformaPecas = true;
    linhaInforma.quantidadeEmbalagem = 10;
    // Copies the base (the line takes the count, packaging quantity 10) and applies one change, so
    // each case differs from it only in what its lambda sets.
    auto com = [&](auto muda) {
        DadosPecas d = linhaInforma;
        muda(d);
        return d;
    };
    struct Caso {
        const char* nome;
        const char* linha;
        DadosPecas dados;
        int pecas;
        bool editavel;
    } casos[] = {
        {"minimum and maximum both 12", "D", com([](DadosPecas& d) { d.qtdMinimaPecas = d.qtdMaximaPecas = 12; }), 12, true},
        {"10 to 12: the packaging quantity", "D", com([](DadosPecas& d) { d.qtdMinimaPecas = 10; d.qtdMaximaPecas = 12; }), 10, true},
        {"no range: the packaging quantity", "D", linhaInforma, 10, true},
        {"zero maximum: the packaging quantity", "E", com([](DadosPecas& d) { d.qtdMinimaPecas = 5; }), 10, true},
        {"internal labels", "D", com([](DadosPecas& d) { d.exigeEtiquetaInterna = true; }), 1, false},
        {"portioned label", "D", com([](DadosPecas& d) { d.etiquetaPorcionado = true; d.pecasPorcionado = 7; }), 7, false},
        {"slaughter lots on the label", "D", com([](DadosPecas& d) { d.loteAbateNaEtiqueta = true; }), 0, false},
        {"line does not take the count", "M", DadosPecas{}, 1, false},
        {"T line with internal labels", "T", com([](DadosPecas& d) { d.exigeEtiquetaInterna = true; }), 1, true},
        {"T line takes the count", "T", linhaInforma, 10, true},
        {"T line without the count", "T", DadosPecas{}, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const PecasPadrao p = PecasPadraoProduto(c.linha, c.dados);
        EXPECT_EQ(p.pecas, c.pecas);
        EXPECT_EQ(p.editavel, c.editavel);
    }
}

// The font steps down at 31 and at 41 characters. A time before the 05:00 start belongs to the
// previous day and 05:00 itself to the same day; an empty start hour keeps the calendar date.
TEST(RegrasProdutoTest, DescriptionSizeAndProductionDay) {
    EXPECT_EQ(TamanhoFonteDescricao(QString(30, 'A')), 24);
    EXPECT_EQ(TamanhoFonteDescricao(QString(31, 'A')), 21);
    EXPECT_EQ(TamanhoFonteDescricao(QString(40, 'A')), 21);
    EXPECT_EQ(TamanhoFonteDescricao(QString(41, 'A')), 18);

    const QDate hoje(2024, 5, 10);
    EXPECT_EQ(DiaProducao(QDateTime(hoje, QTime(4, 59)), "05:00"), hoje.addDays(-1));
    EXPECT_EQ(DiaProducao(QDateTime(hoje, QTime(5, 0)), "05:00"), hoje);
    EXPECT_EQ(DiaProducao(QDateTime(hoje, QTime(0, 1)), ""), hoje);
}
