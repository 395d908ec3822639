// Finding a stored label for the corrections, without the dialog: the bar-code layouts, the
// typed, scanned, pre-label and product roads with the checks every road shares, and the
// reasons asked before OK. Labels of these tests have ids from 9000 on, beside the demo plant.

#include "support/DbFixture.h"

#include "corrections/IdentificacaoEtiqueta.h"

using S = SituacaoIdentificacao;

namespace {

// Gives each situation its name for gtest output through PrintTo. "?" is reached only for a value
// outside the enum.
const char* Nome(S s) {
    switch (s) {
    case S::Vazia: return "Vazia";
    case S::Ignorada: return "Ignorada";
    case S::Encontrada: return "Encontrada";
    case S::NaoEncontrada: return "NaoEncontrada";
    case S::OrdemEncerrada: return "OrdemEncerrada";
    case S::LimiteTempo: return "LimiteTempo";
    }
    return "?";
}

// The desossa box label's GS1-128 as a scanner hands it over, box number last (from position 45).
QString Gs1(const QString& numeroCaixa) {
    // The fixed prefix is 44 characters long, so the box number starts at 1-based position 45,
    // matching the NUMERO_CAIXA piece of the layouts below.
    return "01078912340000193103019050" "11260301" "17260415" "21" + numeroCaixa;
}

} // namespace

void PrintTo(SituacaoIdentificacao s, std::ostream* os) { *os << Nome(s); }

TEST(NumeroCaixaDoCodigo, PiecesOfTheLayout) {
    // Each piece is a name, a 1-based start and a length. For box "000001234001", positions 45–53
    // give "000001234" and 54–56 give the factory code "001".
    const LayoutCodigoBarras gs1{{"GTIN", 3, 14}, {"NUMERO_CAIXA", 45, 9}, {"CODIGO_FABRICA", 54, 3}};
    const LayoutCodigoBarras semCaixa{{"GTIN", 3, 14}};
    const LayoutCodigoBarras soCaixa{{"NUMERO_CAIXA", 1, 6}};
    struct Caso {
        const char* nome;
        QString codigo;
        LayoutCodigoBarras layout;
        bool imprimeEmpresa;
        std::optional<QString> esperado;
    } casos[] = {
        {"box number and factory code read as one", Gs1("000001234001"), gs1, true, QString("000001234001")},
        {"box number alone when the company does not print it", Gs1("000001234001"), gs1, false,
         QString("000001234")},
        {"blanks around the code do not count", "  " + Gs1("000001234001") + "\r\n", gs1, true,
         QString("000001234001")},
        {"no box number piece", Gs1("000001234001"), semCaixa, true, std::nullopt},
        {"code shorter than box number and factory code", Gs1("00000123400"), gs1, true, std::nullopt},
        {"exactly as long as the piece", "123456", soCaixa, true, QString("123456")},
        {"no factory piece: the box number alone", "1234567", soCaixa, true, QString("123456")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(NumeroCaixaDoCodigo(c.codigo, c.layout, c.imprimeEmpresa), c.esperado);
    }
}

// Each test gets its own identification for company 1. TearDown destroys it before
// DbFixture::TearDown, so its open label query does not outlive the fixture's database.
class IdentificacaoEtiquetaTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        id = std::make_unique<IdentificacaoEtiqueta>();
        id->opcoes.empresa = 1;
    }
    void TearDown() override {
        id.reset();
        DbFixture::TearDown();
    }

    // A label of the deboning order 1001 (picanha), `segundos` old.
    void etiqueta(int idLote, const QString& numeroCaixa, int segundos = 600, const QString& extra = {}) {
        exec(QString("INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, "
                     "tara_total, quantidade, producao, id_tabela_pcp, id_item_tabela_pcp, id_parametro_lote, "
                     "data_etiqueta) VALUES (%1, '%2', 1, 19.250, 0.800, 10, 1, 1001, 10011, 1, "
                     "kapro.data_hora_servidor() - interval '%3 seconds')")
                 .arg(idLote)
                 .arg(numeroCaixa)
                 .arg(segundos));
        if (!extra.isEmpty()) exec(QString("UPDATE kapro_pcp.lote_entrada SET %1 WHERE id_lote_entrada = %2").arg(extra).arg(idLote));
    }

    std::unique_ptr<IdentificacaoEtiqueta> id;
};

TEST_F(IdentificacaoEtiquetaTest, ScannedCodeCutByTheLayoutOfItsLength) {
    etiqueta(9001, "000009001001");
    etiqueta(9002, "000009002");
    // A label found first: a read that finds nothing must not leave it behind.
    ASSERT_EQ(id->BuscaDigitada("000009001001", false).situacao, S::Encontrada);

    // No layout has 20 characters, so the read is ignored silently and still closes the label
    // opened above.
    auto r = id->DecompoeCodigoBarras("12345678901234567890", false);
    EXPECT_EQ(r.situacao, S::Ignorada) << "no layout for 20 characters";
    EXPECT_FALSE(r.habilitaOk());
    EXPECT_TRUE(r.mensagem.isEmpty());
    EXPECT_FALSE(id->etiquetaAberta());

    // Company 1 prints its factory code after the box number: 9 digits and "001".
    r = id->DecompoeCodigoBarras(Gs1("000009001001") + "\r\n", false);
    EXPECT_EQ(r.situacao, S::Encontrada);
    EXPECT_EQ(r.numero, "000009001001");
    ASSERT_TRUE(id->etiquetaAberta());
    EXPECT_EQ(id->Q_Etiqueta.fieldByName("numero_caixa").asString(), "000009001001");
    EXPECT_EQ(id->Q_Etiqueta.fieldByName("ID_LOTE_ENTRADA").asInteger(), 9001);
    EXPECT_EQ(r.detalhes->produto(), "00001001 - PICANHA BOVINA RESFRIADA A VÁCUO");
    // Gross weight is peso plus tara: 19.250 + 0.800 = 20.05.
    EXPECT_DOUBLE_EQ(r.detalhes->pesoBruto, 20.05);

    // Without it, the same layout reads the 9 digits alone.
    exec("UPDATE kapro_pcp.parametro_numero_etiqueta SET imprime_empresa = 0 WHERE codigo_empresa = 1");
    r = id->DecompoeCodigoBarras(Gs1("000009002777"), false);
    EXPECT_EQ(r.numero, "000009002");
    EXPECT_EQ(r.situacao, S::Encontrada);

    r = id->DecompoeCodigoBarras(Gs1("000009999777"), false);
    EXPECT_EQ(r.situacao, S::NaoEncontrada);
    EXPECT_EQ(r.mensagem, "Número de Etiqueta inexistente !");
    EXPECT_FALSE(id->etiquetaAberta());
}

TEST_F(IdentificacaoEtiquetaTest, LabelsOutOfStockAreNotFound) {
    // Expedited, returned and ordered labels are refused with the same message as a number that
    // does not exist.
    etiqueta(9001, "000009001001", 600, "expedido = 1");
    etiqueta(9002, "000009002001", 600, "id_item_lote_devolucao = 1");
    etiqueta(9003, "000009003001", 600, "id_item_pedido_lote = 1");
    for (const char* caixa : {"000009001001", "000009002001", "000009003001", "NAOEXISTE"}) {
        SCOPED_TRACE(caixa);
        const auto r = id->BuscaDigitada(caixa, false);
        EXPECT_EQ(r.situacao, S::NaoEncontrada);
        EXPECT_EQ(r.mensagem, "Número de Etiqueta inexistente ou já expedida!\rCaso a etiqueta for expedida, utilize "
                              "a reimpressão.");
        EXPECT_FALSE(id->etiquetaAberta());
    }
    // Blank input is reported as Vazia, not as a failed lookup.
    EXPECT_EQ(id->BuscaDigitada("   ", false).situacao, S::Vazia);
}

// The labels are 5, 6 and 8 seconds old. With the parameter NULL, the limit falls back to 5
// seconds.
TEST_F(IdentificacaoEtiquetaTest, TimeLimitOfTheLastLabelInWholeSeconds) {
    etiqueta(9001, "000009001001", 5);
    etiqueta(9002, "000009002001", 6);
    etiqueta(9003, "000009003001", 8);
    exec("UPDATE kapro_pcp.parametros SET limite_tempo_estorno_etiqueta = NULL WHERE codigo_empresa = 1");
    EXPECT_EQ(LimiteTempoEstornoEtiqueta(1), 5) << "an empty parameter is 5 seconds";
    id->opcoes.limiteTempoEstorno = LimiteTempoEstornoEtiqueta(1);
    id->opcoes.origemEstorno = "ULTIMA_ETIQUETA";
    struct Caso {
        const char* nome;
        const char* caixa;
        S esperado;
    } casos[] = {
        {"exactly at the limit", "000009001001", S::Encontrada},
        {"one second past it", "000009002001", S::LimiteTempo},
    };
    // The limit is inclusive: 5 seconds old passes and 6 is refused. Details are filled even on
    // refusal, because the message quotes the label's date.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = id->BuscaDigitada(c.caixa, false);
        EXPECT_EQ(r.situacao, c.esperado);
        ASSERT_TRUE(r.detalhes);
        if (c.esperado == S::LimiteTempo) {
            EXPECT_EQ(r.mensagem, "ATENÇÃO: Não foi possível estornar a útlima etiqueta produzida.\rA mesma "
                                  "ultrapassou o limite de 5 segundos parametrizados. Data Produção Etiqueta: " +
                                      r.detalhes->dataEtiqueta.toString("dd/MM/yyyy HH:mm:ss") + "!");
        }
    }

    // Raising the limit to 8 lets the 8-second-old label through.
    exec("UPDATE kapro_pcp.parametros SET limite_tempo_estorno_etiqueta = 8 WHERE codigo_empresa = 1");
    id->opcoes.limiteTempoEstorno = LimiteTempoEstornoEtiqueta(1);
    EXPECT_EQ(id->BuscaDigitada("000009003001", false).situacao, S::Encontrada);
    // The chosen-label reversal has no time limit.
    id->opcoes.limiteTempoEstorno = 5;
    id->opcoes.origemEstorno = "ESTORNO";
    EXPECT_EQ(id->BuscaDigitada("000009003001", false).situacao, S::Encontrada);
}

// Order 1001 is marked 'I' and the demo's other product-1 labels are expedited, so the product
// road can only land on label 9001.
TEST_F(IdentificacaoEtiquetaTest, ClosedOrderRefusedForAReversalOnEveryRoad) {
    etiqueta(9001, "000009001001");
    exec("UPDATE kapro_pcp.tabela_pcp SET situacao = 'I' WHERE id_tabela_pcp = 1001");
    exec("UPDATE kapro_pcp.lote_entrada SET expedido = 1 WHERE sequencial_produto = 1 AND id_lote_entrada <> 9001");
    const QString encerrada = "A Ordem de Produção 1001 já foi encerrada.";
    struct Caso {
        const char* nome;
        // Each road is a lambda capturing this, so the same checks run on the typed, scanned and
        // product searches.
        std::function<ResultadoIdentificacao()> busca;
    } casos[] = {
        {"typed", [this] { return id->BuscaDigitada("000009001001", false); }},
        {"scanned", [this] { return id->DecompoeCodigoBarras(Gs1("000009001001"), false); }},
        {"by product", [this] { return id->BuscaProduto("1001"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The origin is set inside the loop because the second half of each pass switches it to
        // NORMAL.
        id->opcoes.origemChamada = "ESTORNO_PRODUCAO";
        auto r = c.busca();
        EXPECT_EQ(r.situacao, S::OrdemEncerrada);
        EXPECT_EQ(r.mensagem, encerrada);
        EXPECT_FALSE(r.habilitaOk());
        EXPECT_EQ(r.numero, "000009001001") << "the field still names the label shown";
        // A second copy of the same label is allowed.
        id->opcoes.origemChamada = "NORMAL";
        r = c.busca();
        EXPECT_EQ(r.situacao, S::Encontrada);
    }
}

TEST_F(IdentificacaoEtiquetaTest, ProductRoadPutsTheBoxNumberOfTheLabelFound) {
    // All demo product-1 labels are expedited, so only the labels inserted below compete.
    exec("UPDATE kapro_pcp.lote_entrada SET expedido = 1 WHERE sequencial_produto = 1");
    etiqueta(9101, "9100001");
    etiqueta(9102, "10000001");  // numerically the highest, textually not
    etiqueta(9103, "ISENTO");
    etiqueta(9104, "99000001", 600, "expedido = 1");
    etiqueta(9105, "88000001", 600, "producao = 0");
    // The highest box number is picked numerically: 10000001 beats 9100001, while text order would
    // pick "ISENTO". The expedited 99000001 and the producao = 0 88000001 are excluded.
    auto r = id->BuscaProduto("1001");
    EXPECT_EQ(r.situacao, S::Encontrada);
    EXPECT_EQ(r.numero, "10000001");
    EXPECT_FALSE(r.preEtiqueta);
    ASSERT_TRUE(id->etiquetaAberta());
    EXPECT_EQ(id->Q_Etiqueta.fieldByName("ID_LOTE_ENTRADA").asInteger(), 9102);

    // Product 1002 has every label expedited and "ABC" is no product. Both give the same message
    // and close the label.
    for (const char* codigo : {"1002", "ABC"}) {
        SCOPED_TRACE(codigo);
        exec("UPDATE kapro_pcp.lote_entrada SET expedido = 1 WHERE sequencial_produto = 2");
        r = id->BuscaProduto(codigo);
        EXPECT_EQ(r.situacao, S::NaoEncontrada);
        EXPECT_EQ(r.mensagem, "Produto inválido ou com caixas já expedidas!\rCaso as caixas forem expedidas, utilize "
                              "a reimpressão.");
        EXPECT_FALSE(id->etiquetaAberta());
    }
}

TEST_F(IdentificacaoEtiquetaTest, PreLabelAndKeyboardReader) {
    etiqueta(9001, "000009001001");
    // Pre-label 7700123 points to label 9001. Pre-label 7700124 has no label and carries an error
    // message.
    exec("INSERT INTO kapro_pcp.producao_automatica (id_producao_automatica, id_pre_etiqueta, id_lote_entrada, "
         "mensagem_erro) VALUES (9001, 7700123, 9001, NULL), (9002, 7700124, NULL, 'REGISTRO ESTORNADO')");
    // The second argument selects the pre-label road. The result keeps the pre-label number, while
    // the opened query holds the real box number.
    auto r = id->BuscaDigitada("7700123", true);
    EXPECT_EQ(r.situacao, S::Encontrada);
    EXPECT_TRUE(r.preEtiqueta);
    EXPECT_EQ(r.numero, "7700123");
    EXPECT_EQ(r.detalhes->idPreEtiqueta.toDouble(), 7700123.0);
    EXPECT_EQ(id->Q_Etiqueta.fieldByName("numero_caixa").asString(), "000009001001");
    // A pre-label without production and a non-numeric one give the same message.
    for (const char* pre : {"7700124", "77A0123"}) {
        SCOPED_TRACE(pre);
        r = id->BuscaDigitada(pre, true);
        EXPECT_EQ(r.situacao, S::NaoEncontrada);
        EXPECT_EQ(r.mensagem, "Pré-etiqueta não possui produção relacionada.!");
    }

    // A keyboard reader types the whole bar code: the box number inside it is looked up.
    EXPECT_EQ(id->BuscaDigitada(Gs1("000009001001"), false).situacao, S::NaoEncontrada);
    id->opcoes.tipoLeitor = "L";
    r = id->BuscaDigitada(Gs1("000009001001"), false);
    EXPECT_EQ(r.situacao, S::Encontrada);
    EXPECT_EQ(r.numero, "000009001001");
    EXPECT_EQ(id->BuscaDigitada("000009001001", false).situacao, S::Encontrada) << "a plain box number still works";
}

// Label 9002 is cancelled, and its deboning weighing is marked as not automatic.
TEST_F(IdentificacaoEtiquetaTest, ReasonsAskedBeforeOk) {
    etiqueta(9001, "000009001001");
    etiqueta(9002, "000009002001", 600, "cancelado = 1");
    exec("INSERT INTO kapro_pec.pesagem_desossa (id_ordem_producao, sequencial_produto, id_lote_entrada, "
         "pesagem_gerada_processo_autom) VALUES (1, 1, 9002, 0)");
    // Reasons are checked against their tables. Second copies use motivoSegundaVia and reversals
    // use motivoEstorno, so a reversal with only a second-copy reason is still refused.
    const QString naoEncontrado = "O Motivo de Estorno informado(99) não foi encontrado!";
    struct Caso {
        const char* nome;
        const char* origem;
        const char* caixa;
        const char* motivoEstorno;
        const char* motivoSegundaVia;
        QString recusa;  // empty: OK closes the dialog
        bool noMotivo;
    } casos[] = {
        {"second copy without reason", "NORMAL", "000009001001", "", "", "É necessário informar o motivo!", true},
        {"second copy, unknown reason", "NORMAL", "000009001001", "", "99", naoEncontrado, true},
        {"second copy, reason of the table", "NORMAL", "000009001001", "", "2", {}, true},
        {"reversal without reason", "ESTORNO_PRODUCAO", "000009001001", "", "2",
         "É necessário informar o motivo do Estorno!", true},
        {"reversal, unknown reason", "ESTORNO_PRODUCAO", "000009001001", "99", "", naoEncontrado, true},
        {"reversal, reason of the table", "ESTORNO_PRODUCAO", "000009001001", "1", "", {}, true},
        {"reversal of a cancelled label", "ESTORNO_PRODUCAO", "000009002001", "1", "", "Etiqueta está Cancelada!",
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        id->opcoes.origemChamada = c.origem;
        ASSERT_EQ(id->BuscaDigitada(c.caixa, false).situacao, S::Encontrada);
        // An empty optional means OK may close. noMotivo is true for the reason refusals and false
        // for the cancelled-label one.
        const auto recusa = id->RecusaConfirmacao(c.motivoEstorno, c.motivoSegundaVia);
        EXPECT_EQ(recusa ? recusa->mensagem : QString(), c.recusa);
        if (recusa) {
            EXPECT_EQ(recusa->noMotivo, c.noMotivo);
        }
    }
    // A cancelled label that the automatic production weighed may still be reversed.
    exec("UPDATE kapro_pec.pesagem_desossa SET pesagem_gerada_processo_autom = 1 WHERE id_lote_entrada = 9002");
    exec("UPDATE kapro_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = 9001");
    exec("INSERT INTO kapro_pec.pesagem_desossa (id_ordem_producao, sequencial_produto, id_lote_entrada, "
         "pesagem_gerada_processo_autom) VALUES (1, 1, 9001, 0)");
    id->opcoes.origemChamada = "ESTORNO_PRODUCAO";
    ASSERT_EQ(id->BuscaDigitada("000009001001", false).situacao, S::Encontrada);
    EXPECT_TRUE(id->RecusaConfirmacao("1", {}));
    ASSERT_EQ(id->BuscaDigitada("000009002001", false).situacao, S::Encontrada);
    EXPECT_FALSE(id->RecusaConfirmacao("1", {}));
    // Nothing found: OK never confirms.
    id->Fecha();
    EXPECT_TRUE(id->RecusaConfirmacao("1", "1"));

    EXPECT_EQ(IdentificacaoEtiqueta::DescricaoMotivoSegundaVia("2"), "Etiqueta ilegível");
    EXPECT_EQ(IdentificacaoEtiqueta::DescricaoMotivoEstorno("1"), "Peso incorreto");
    // An empty, zero, unknown or non-numeric code gives an empty description.
    for (const char* vazio : {"", "0", "99", "x1"}) EXPECT_EQ(IdentificacaoEtiqueta::DescricaoMotivoEstorno(vazio), "");
}
