// Reading pre-labels without the dialog: the code's pieces, and the demo plant's pre-labels
// (db/demo/49_leitura.sql) as a table of codes with their outcomes under the line's settings.

#include "support/DbFixture.h"

#include "corrections/PreEtiqueta.h"

using S = SituacaoPreEtiqueta;

namespace {

// A pre-label code: product (9) + number (10) + 3 free + pieces (2).
QString Codigo(int produto, int numero, const QString& pecas) {
    // Zero-pads the product to 9 digits and the number to 10, then appends "000" and the pieces
    // text unchanged. Codigo(1001, 101, "10") is "000001001" + "0000000101" + "000" + "10", 24
    // characters. With empty pieces the result is 22 characters long, which the "no pieces" case
    // cuts to with left(22).
    return QString::number(produto).rightJustified(9, '0') + QString::number(numero).rightJustified(10, '0') + "000" +
           pecas;
}

// Gives each situation its enumerator name for failure messages; "?" covers a value outside the
// three.
const char* Nome(S s) {
    switch (s) {
    case S::Vazia: return "Vazia";
    case S::Aceita: return "Aceita";
    case S::Recusada: return "Recusada";
    }
    return "?";
}

} // namespace

// Printers that gtest picks up for failed expectations, so a QString shows as its quoted text and
// a situation by name.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(SituacaoPreEtiqueta s, std::ostream* os) { *os << Nome(s); }

// The decomposition is positional: characters 0-8 are the product, 9-18 the box number and 21-22
// the pieces. The three characters in between are not asserted here.
TEST(DecompoeCodigoPreEtiqueta, PositionsOfTheCode) {
    const CodigoPreEtiqueta c = DecompoeCodigoPreEtiqueta("000001001" "0000000101" "000" "10");
    EXPECT_EQ(c.produto, "000001001");
    EXPECT_EQ(c.numeroCaixa, "0000000101");
    EXPECT_EQ(c.qtdePecas, "10");
    // With an alphanumeric number field the id is its inner part: "XXPE00106Y" loses its first two
    // characters and its last, leaving "PE00106".
    const CodigoPreEtiqueta alfa = DecompoeCodigoPreEtiqueta("000000000" "XXPE00106Y" "000" "09");
    EXPECT_EQ(alfa.idAlfa, "PE00106");
    // A code that ends after the product leaves the later fields empty instead of failing.
    const CodigoPreEtiqueta curto = DecompoeCodigoPreEtiqueta("000001001");
    EXPECT_TRUE(curto.numeroCaixa.isEmpty());
    EXPECT_TRUE(curto.qtdePecas.isEmpty());
}

class PreEtiquetaTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        leitura.opcoes.idLinhaProducao = 1;
        leitura.opcoes.ordemAtual = 1001;
        leitura.opcoes.produtoAtual = 1001;
    }
    LeituraPreEtiqueta leitura;
};

TEST_F(PreEtiquetaTest, CodesAndTheirOutcomes) {
    // `ajusta` is an optional change to the options of that case only. `id` and `pecas` are what
    // an acceptance hands over; they stay 0 and empty for a refusal or an empty read.
    struct Caso {
        const char* nome;
        QString codigo;
        std::function<void(OpcoesPreEtiqueta&)> ajusta;
        S situacao;
        QString mensagem;
        double id;
        QString pecas;
    } casos[] = {
        {"ready in the station's order", Codigo(1001, 101, "10"), {}, S::Aceita, {}, 101, "10"},
        {"blanks around the code", "  " + Codigo(1001, 101, "10") + "\r\n", {}, S::Aceita, {}, 101, "10"},
        {"nothing read", "   ", {}, S::Vazia, {}, 0, {}},
        {"no order: any order", Codigo(1001, 102, "08"), {}, S::Aceita, {}, 102, "08"},
        {"unknown number", Codigo(1001, 999, "10"), {}, S::Recusada, LeituraPreEtiqueta::MensagemNaoExiste(), 0, {}},
        {"number of another product", Codigo(1002, 101, "10"), {}, S::Recusada,
         LeituraPreEtiqueta::MensagemNaoExiste(), 0, {}},
        {"code too short for a number", "000001001", {}, S::Recusada, LeituraPreEtiqueta::MensagemNaoExiste(), 0, {}},
        {"order of another line", Codigo(1002, 103, "04"), {}, S::Recusada,
         LeituraPreEtiqueta::MensagemOutraOrdem(1004), 0, {}},
        {"same product, another order selected", Codigo(1001, 101, "10"),
         [](OpcoesPreEtiqueta& o) { o.ordemAtual = 1011; }, S::Recusada, LeituraPreEtiqueta::MensagemOutraOrdem(1001), 0,
         {}},
        {"another product whose order the line has open", Codigo(1001, 101, "10"),
         [](OpcoesPreEtiqueta& o) {
             // The case before changes only the order and is refused with
             // MensagemOutraOrdem(1001). Selecting product 1011 together with order 1011 lets the
             // same pre-label through.
             o.ordemAtual = 1011;
             o.produtoAtual = 1011;
         },
         S::Aceita, {}, 101, "10"},
        {"already produced", Codigo(1001, 104, "10"), {}, S::Recusada, LeituraPreEtiqueta::MensagemUtilizada(), 0, {}},
        {"sample not collected, collection off", Codigo(1001, 105, "10"), {}, S::Aceita, {}, 105, "10"},
        {"sample not collected, collection on", Codigo(1001, 105, "10"),
         [](OpcoesPreEtiqueta& o) { o.utilizaColetaAmostraLote = true; }, S::Recusada,
         LeituraPreEtiqueta::MensagemAmostra(), 0, {}},
        {"alphanumeric id", "000000000" "XXPE00106Y" "000" "09",
         [](OpcoesPreEtiqueta& o) { o.idAlfanumerico = true; }, S::Aceita, {}, 106, "09"},
        {"alphanumeric id not switched on", "000000000" "XXPE00106Y" "000" "09", {}, S::Recusada,
         LeituraPreEtiqueta::MensagemNaoExiste(), 0, {}},
        {"0 pieces in the code", Codigo(1001, 101, "00"), {}, S::Recusada, LeituraPreEtiqueta::MensagemQuantidadeZero(),
         0, {}},
        {"no pieces in the code", Codigo(1001, 101, "").left(22), {}, S::Recusada,
         LeituraPreEtiqueta::MensagemQuantidadeZero(), 0, {}},
        {"quantity label to follow", Codigo(1001, 101, "00"),
         [](OpcoesPreEtiqueta& o) { o.utilizaPreEtqQuantidade = true; }, S::Aceita, {}, 101, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Copying the fixture's reading keeps one case's adjustments from carrying over to the
        // next.
        LeituraPreEtiqueta l = leitura;
        if (c.ajusta) c.ajusta(l.opcoes);
        const ResultadoPreEtiqueta r = l.Le(c.codigo);
        EXPECT_EQ(r.situacao, c.situacao);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.dados.idPreEtiqueta, c.id) << "a refusal gives nothing to take";
        EXPECT_EQ(r.qtdePecas, c.pecas);
        // Every accepted code belongs to product 1001, including the case where the line's product
        // is 1011.
        if (c.situacao == S::Aceita) {
            EXPECT_EQ(r.dados.codigoProduto, 1001);
        }
    }
}

// The product is switched to pre-weighing in the database and quantity pre-labels are on. A code
// with "00" pieces is then accepted with the count "8" from pre-label 102 itself rather than from
// the code, and no quantity label is awaited. Pre-label 107, which counts 0, is refused although
// its code says "05".
TEST_F(PreEtiquetaTest, PreWeighingTakesThePreLabelsCountAndNeverZero) {
    exec("UPDATE kapro_ven.produto SET utiliza_pre_pesagem = 1 WHERE codigo_produto = 1001");
    leitura.opcoes.utilizaPreEtqQuantidade = true;
    ResultadoPreEtiqueta r = leitura.Le(Codigo(1001, 102, "00"));
    EXPECT_EQ(r.situacao, S::Aceita);
    EXPECT_TRUE(r.dados.utilizaPrePesagem);
    EXPECT_FALSE(r.aguardaQuantidade);
    EXPECT_EQ(r.qtdePecas, "8");
    r = leitura.Le(Codigo(1001, 107, "05"));
    EXPECT_EQ(r.situacao, S::Recusada) << "the pre-label counts 0 pieces";
    EXPECT_EQ(r.mensagem, LeituraPreEtiqueta::MensagemQuantidadeZero());
}

// Only a production row that names a box (id_lote_entrada not null) marks the pre-label as used.
// The first acceptance is the baseline, the row with NULL leaves it acceptable, and the row with
// lot 900002 turns it into a MensagemUtilizada refusal.
TEST_F(PreEtiquetaTest, ABoxProducedFromThePreLabelUsesItUp) {
    ASSERT_EQ(leitura.Le(Codigo(1001, 101, "10")).situacao, S::Aceita);
    // A row without a box (a failed automatic production) does not use it up.
    exec("INSERT INTO kapro_pcp.producao_automatica (id_producao_automatica, id_pre_etiqueta, id_lote_entrada) "
         "VALUES (nextval('kapro_pcp.sq_producao_automatica'), 101, NULL)");
    EXPECT_EQ(leitura.Le(Codigo(1001, 101, "10")).situacao, S::Aceita);
    exec("INSERT INTO kapro_pcp.producao_automatica (id_producao_automatica, id_pre_etiqueta, id_lote_entrada) "
         "VALUES (nextval('kapro_pcp.sq_producao_automatica'), 101, 900002)");
    const ResultadoPreEtiqueta r = leitura.Le(Codigo(1001, 101, "10"));
    EXPECT_EQ(r.situacao, S::Recusada);
    EXPECT_EQ(r.mensagem, LeituraPreEtiqueta::MensagemUtilizada());
}

// Empty, "0" and a non-numeric count all get the zero-quantity message; " 12 " gets no message, so
// blanks around the count do not matter.
TEST(RecusaQuantidade, ZeroEmptyAndText) {
    EXPECT_EQ(LeituraPreEtiqueta::RecusaQuantidade(""), LeituraPreEtiqueta::MensagemQuantidadeZero());
    EXPECT_EQ(LeituraPreEtiqueta::RecusaQuantidade("0"), LeituraPreEtiqueta::MensagemQuantidadeZero());
    EXPECT_EQ(LeituraPreEtiqueta::RecusaQuantidade("AB"), LeituraPreEtiqueta::MensagemQuantidadeZero());
    EXPECT_FALSE(LeituraPreEtiqueta::RecusaQuantidade(" 12 ").has_value());
}
