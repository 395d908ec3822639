// Internal labels, GTIN-13 products and order labels read against the demo plant
// (db/demo/49_leitura.sql): tables of codes with their outcomes.

#include "support/DbFixture.h"

#include "corrections/CodigosProducao.h"
#include "corrections/EtiquetasInternas.h"

using C = ConferenciaEtiquetasInternas;

// gtest calls this PrintTo overload for QString values, so a mismatched code shows in failure
// output as quoted text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The extraction keeps the 22-character label code whether it arrives with a line ending, inside a
// URL query after "e=", or behind a bare "=".
TEST(CodigoEtiquetaInternaDoPacote, OneLengthRuleForEveryRoad) {
    EXPECT_EQ(CodigoEtiquetaInternaDoPacote("0000010121000010120001\r\n"), "0000010121000010120001");
    // Only the text between "e=" and the next "&" is kept, so the trailing "&x=1" is dropped.
    EXPECT_EQ(CodigoEtiquetaInternaDoPacote("https://q.example/e=0000010121000010120001&x=1"), "0000010121000010120001");
    EXPECT_EQ(CodigoEtiquetaInternaDoPacote("=0000010121000010120001"), "0000010121000010120001");
    // Never cut: a 23-character packet stays 23 characters, and is refused as a typed one is.
    EXPECT_EQ(CodigoEtiquetaInternaDoPacote("00000101210000101200011").size(), 23);
    // The leading "=" goes but the extra character stays, so the later length check in Le still
    // sees 23 characters.
    EXPECT_EQ(CodigoEtiquetaInternaDoPacote("=00000101210000101200011").size(), 23);
}

// Each test starts with a fresh conference bound to order item 10121 and production product 1012,
// the two values every read label is compared with.
class EtiquetasInternasTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        conferencia.idItemTabelaPcp = 10121;
        conferencia.produtoProducao = 1012;
    }
    C conferencia;
};

// The cases share one conference and run in order, so earlier acceptances matter. "The same label
// again" is refused only because the first case was accepted. In these codes the first ten digits
// hold the order item, the next eight the product and the last four a sequence.
TEST_F(EtiquetasInternasTest, CodesAndTheirOutcomes) {
    struct Caso {
        const char* nome;
        QString codigo;
        QString mensagem;  // empty: accepted
    } casos[] = {
        {"free label of the item", "0000010121000010120001", {}},
        {"blanks around it", " 0000010121000010120002 ", {}},
        {"the same label again", "0000010121000010120001", C::MensagemJaLida()},
        {"21 characters", "000001012100001012000", C::MensagemTamanho()},
        {"23 characters", "00000101210000101200031", C::MensagemTamanho()},
        {"another product", "0000010121000010010007", C::MensagemOutroProduto(1001)},
        {"another order item", "0000010011000010120008", C::MensagemOutraOrdem()},
        {"not printed", "0000010121000010129999", C::MensagemNaoEncontrada()},
        {"already in a box", "0000010121000010120009", C::MensagemEmOutraCaixa("900001001")},
        {"letters where the product is", "00000101210000ABCD0003", C::MensagemOutroProduto(0)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The size before the read is recorded so that each case checks the list grows by exactly
        // one on acceptance and not at all on refusal.
        const qsizetype antes = conferencia.lidas.size();
        const ResultadoEtiquetaInterna r = conferencia.Le(c.codigo);
        EXPECT_EQ(r.aceita, c.mensagem.isEmpty());
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(conferencia.lidas.size(), antes + (r.aceita ? 1 : 0));
    }
    ASSERT_EQ(conferencia.lidas.size(), 2);
    // The id 900101 is the demo plant's row for label ...0001.
    EXPECT_EQ(conferencia.lidas[0].id, 900101);
    EXPECT_EQ(conferencia.lidas[1].codigoBarra, "0000010121000010120002");
    EXPECT_EQ(conferencia.lidas[1].codigoProduto, 1012);
    // A blank-only code is refused and leaves the list untouched.
    EXPECT_FALSE(conferencia.Le("   ").aceita);
    EXPECT_EQ(conferencia.lidas.size(), 2);
}

// An empty read list does not skip the product check. The message names the label's product, 1012,
// not the expected 1001.
TEST_F(EtiquetasInternasTest, TheFirstLabelIsCheckedAgainstTheProductToo) {
    conferencia.produtoProducao = 1001;
    const ResultadoEtiquetaInterna r = conferencia.Le("0000010121000010120001");
    EXPECT_FALSE(r.aceita);
    EXPECT_EQ(r.mensagem, C::MensagemOutroProduto(1012));
    EXPECT_TRUE(conferencia.lidas.isEmpty());
}

// Moving a label straight from box 900002 to 900003 is expected to throw. The savepoint is needed
// because PostgreSQL aborts the enclosing transaction after a failed statement, and rolling back
// to it lets the later updates run.
TEST_F(EtiquetasInternasTest, ALabelInABoxNeverMovesToAnother) {
    exec("UPDATE kapro_pcp.etiqueta_interna SET id_lote_entrada = 900002 WHERE id_etiqueta_interna = 900101");
    exec("SAVEPOINT antes");
    EXPECT_ANY_THROW(exec("UPDATE kapro_pcp.etiqueta_interna SET id_lote_entrada = 900003 WHERE id_etiqueta_interna = 900101"));
    exec("ROLLBACK TO SAVEPOINT antes");
    // Released by a reversal, it can go into a box again.
    exec("UPDATE kapro_pcp.etiqueta_interna SET id_lote_entrada = NULL WHERE id_etiqueta_interna = 900101");
    exec("UPDATE kapro_pcp.etiqueta_interna SET id_lote_entrada = 900003 WHERE id_etiqueta_interna = 900101");
    EXPECT_EQ(scalar("SELECT id_lote_entrada FROM kapro_pcp.etiqueta_interna WHERE id_etiqueta_interna = 900101"), "900003");
}

// The '14' row shows that only GTIN-13 entries match. The company-2 row is visible only when
// searching as company 2.
TEST_F(EtiquetasInternasTest, GtinJoinsTheProductByItsKey) {
    // A second product with a GTIN of another standard, and another company's code.
    exec("INSERT INTO kapro_ven.produto_ean (id_produto_ean, sequencial_produto, codigo_empresa, codigo_ean, padrao) "
         "VALUES (9001, 2, 1, '17891234000023', '14'), (9002, 5, 2, '7891234999991', '13')");
    struct Caso {
        const char* nome;
        int empresa;
        QString codigo;
        std::optional<qint64> produto;
    } casos[] = {
        {"picanha", 1, "7891234000019", 1001},
        {"contrafilé", 1, "7891234000026", 1002},
        {"blanks around it", 1, " 7891234000156\r\n", 1012},
        {"another company's code", 2, "7891234999991", 1003},
        {"not this company's", 1, "7891234999991", std::nullopt},
        {"a GTIN-14 is not a GTIN-13", 1, "17891234000023", std::nullopt},
        {"unknown", 1, "7890000000000", std::nullopt},
        {"nothing", 1, "", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Comparing the optionals checks both the found product and that nothing is found where
        // nullopt is expected.
        EXPECT_EQ(LocalizaProdutoGtin(c.empresa, c.codigo), c.produto);
    }
}

TEST_F(EtiquetasInternasTest, OrderLabels) {
    // After trimming, the label splits into a two-letter type, a nine-digit order and the rest as
    // product: " OP000001001001001 " gives OP, 000001001 and 001001.
    const EtiquetaOrdem op = DecompoeEtiquetaOrdem(" OP000001001001001 ");
    EXPECT_EQ(op.tipo, "OP");
    EXPECT_EQ(op.idOrdem, "000001001");
    EXPECT_EQ(op.codigoProduto, "001001");
    struct Caso {
        const char* nome;
        QString texto;
        QVariant processo;
        std::optional<qint64> produto;
    } casos[] = {
        {"deboning order: its first item", "1001", 0, 1001},
        {"sausage order of process 2", "1003", 2, 2001},
        {"sausage order without the process", "1003", 0, std::nullopt},
        {"unknown order", "9999", 0, std::nullopt},
        {"not a number", "ABC", 0, std::nullopt},
        {"deboning label: where the weighed picanha went", "OP0000010011001", 0, 1012},
        {"deboning label of a product not weighed there", "OP0000010011002", 0, std::nullopt},
        {"deboning label of an order without deboning", "OP0000010081001", 0, std::nullopt},
        {"deboning label without a product", "OP000001001", 0, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A process of 0 stands for none here. Order 1003 resolves only when process 2 is given.
        const auto r = BuscaOrdemEtiqueta(DecompoeEtiquetaOrdem(c.texto), c.processo);
        EXPECT_EQ(r.has_value(), c.produto.has_value());
        if (r && c.produto) {
            EXPECT_EQ(r->codigoProduto, *c.produto);
        }
    }
    // The deboning label's destination is order 1012; with its process grouped with another of
    // the line, the product comes from the technical sheet holding its material.
    EXPECT_EQ(BuscaOrdemEtiqueta(DecompoeEtiquetaOrdem("OP0000010011001"), 0)->idTabelaPcp, 1012);
    // Technical sheets are the planners' (the station only reads them): written as the owner.
    const QString grupo =
        "UPDATE kapro_pcp.item_tabela_pcp SET id_processo = 1 WHERE id_item_tabela_pcp = 10121;"
        "INSERT INTO kapro_pcp.linha_producao_processo (id_linha_producao_processo, id_linha_producao, id_processo, "
        "sequencia, agrupar) VALUES (9101, 1, 1, 1, 'G'), (9102, 1, 2, 2, 'G');"
        "INSERT INTO kapro_pcp.ficha_tecnica_item VALUES (2, 1, 50101, 'M')";
    // The rows are written with execSuper as the owner. Cleanup runs before the assertions, so a
    // failing ASSERT, which returns from the test, cannot leave them behind.
    kt::execSuper(*dbName, grupo);
    const auto agrupado = BuscaOrdemEtiqueta(DecompoeEtiquetaOrdem("OP0000010011001"), 0);
    kt::execSuper(*dbName, "DELETE FROM kapro_pcp.ficha_tecnica_item WHERE id_ficha_tecnica_item = 2;"
                           "DELETE FROM kapro_pcp.linha_producao_processo WHERE id_linha_producao_processo IN (9101, 9102);"
                           "UPDATE kapro_pcp.item_tabela_pcp SET id_processo = NULL WHERE id_item_tabela_pcp = 10121");
    ASSERT_TRUE(agrupado.has_value());
    EXPECT_EQ(agrupado->idTabelaPcp, 1012);
    EXPECT_EQ(agrupado->codigoProduto, 1001) << "the product whose sheet holds the filé mignon's material";
}
