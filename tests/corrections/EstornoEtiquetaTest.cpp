// Reversal of stored labels without the window: every refusal with its message, the pallet
// guard by the label's own item, the effects all or nothing, and the message that says what
// the database did. Labels of these tests have ids from 9100 on, beside the demo plant.

#include "support/DbFixture.h"

#include "corrections/EstornoEtiqueta.h"

#include "common/Excecoes.h"

#include <functional>

using F = AvisoCorrecao::Forma;

namespace {

// Spells the message form for test output; a value outside the four listed cases prints '?'.
const char* Nome(F f) {
    switch (f) {
    case F::Nenhuma: return "Nenhuma";
    case F::Caixa: return "Caixa";
    case F::Estacao: return "Estacao";
    case F::Padrao: return "Padrao";
    }
    return "?";
}

} // namespace

// gtest uses this printer for AvisoCorrecao, so a failed comparison shows form, text, font and
// flags instead of raw bytes.
void PrintTo(const AvisoCorrecao& a, std::ostream* os) {
    *os << Nome(a.forma) << " \"" << a.texto.toStdString() << "\" fonte " << a.fonte << (a.vermelho ? " vermelho" : "")
        << (a.azul ? " azul" : "") << (a.som ? " som" : "");
}

// sql is public because the case lambdas below get the fixture by reference from outside the
// class, where the protected exec is out of reach.
class EstornoEtiquetaTest : public DbFixture {
public:
    void sql(const QString& s) { exec(s); }

protected:
    // A label of the deboning order 1001: picanha (item 10011, palletised) or, with
    // `item` 10012, contrafilé (not palletised); `segundos` old.
    void etiqueta(int id, const QString& numero, const QString& extra = {}, int item = 10011, int segundos = 3) {
        exec(QString("INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, "
                     "tara_total, quantidade, producao, id_tabela_pcp, id_item_tabela_pcp, id_linha_producao, "
                     "nome_terminal, data_etiqueta) VALUES (%1, '%2', %3, 19.250, 0.800, 10, 1, 1001, %4, 1, 'ETQ-TESTE', "
                     "kapro.data_hora_servidor() - interval '%5 seconds')")
                 .arg(id)
                 .arg(numero)
                 .arg(item == 10011 ? 1 : 2)
                 .arg(item)
                 .arg(segundos));
        // `extra` is a SET clause applied afterwards, so a test can set any column, e.g.
        // "id_pallet = 9200".
        if (!extra.isEmpty()) exec(QString("UPDATE kapro_pcp.lote_entrada SET %1 WHERE id_lote_entrada = %2").arg(extra).arg(id));
    }
    void pallet(int id, const QString& situacao, int item = 10011) {
        // Every pallet has origin P and terminal ETQ-TESTE; only the id, situation and item vary.
        exec(QString("INSERT INTO kapro_pcp.pallet (id_pallet, situacao, id_item_tabela_pcp, origem, nome_terminal) "
                     "VALUES (%1, '%2', %3, 'P', 'ETQ-TESTE')")
                 .arg(id)
                 .arg(situacao)
                 .arg(item));
    }
    // Defaults: read form A, station origin P, reason 2 and a 5-second limit for the last label;
    // tests change one field at a time.
    static ContextoEstorno contexto(TipoEstorno tipo = TipoEstorno::Escolhida) {
        ContextoEstorno c;
        c.tipo = tipo;
        c.formaLeitura = "A";
        c.origemEstacao = "P";
        c.idMotivo = 2.0;
        c.limiteTempo = 5;
        return c;
    }
    // What the command refuses with, checked in the command's order.
    std::optional<AvisoCorrecao> recusa(const ContextoEstorno& c, double id, const QString& numero) {
        // The start checks use only the context, so they run before any label is read.
        if (auto r = RecusaInicioEstorno(c)) return r;
        return VerificaEstorno(id, numero, c).recusa;
    }
};

TEST_F(EstornoEtiquetaTest, EachRefusalWithItsMessage) {
    // box gives a message in the box form; red20 gives one in the station form at font 20, in red.
    const auto box = [](const QString& t) { return AvisoCorrecao::caixa(t); };
    const auto red20 = [](const QString& t) { return AvisoCorrecao::estacao(t, 20, true); };
    // aborta defaults to false; only the time-limit and inactive-layout cases expect the command
    // to stop.
    struct Caso {
        const char* nome;
        TipoEstorno tipo;
        std::function<void(EstornoEtiquetaTest&, ContextoEstorno&)> prepara;
        double id;
        std::optional<AvisoCorrecao> esperado;
        bool aborta = false;
    } casos[] = {
        {"reversal permission not configured", TipoEstorno::Escolhida,
         [](auto&, ContextoEstorno& c) { c.formaLeitura.clear(); }, 9100,
         box("ATENÇÃO: É necessário configurar a permissão de Estorno Produção para o usuário: em Parâmetros Módulo "
             "Produção -> Aba Permissões -> Aba Estorno Produção.")},
        {"last label without the parameters' reason", TipoEstorno::Ultima,
         [](auto&, ContextoEstorno& c) { c.idMotivo = 0.0; }, 9100,
         box("ATENÇÃO: É necessário configurar nos parâmetros da produção o motivo do estorno!")},
        {"chosen label not found", TipoEstorno::Escolhida, nullptr, 0,
         AvisoCorrecao::estacao("Número de Etiqueta inexistente! [000009100001]", 0, true)},
        {"last label not found", TipoEstorno::Ultima, nullptr, 0,
         AvisoCorrecao::estacao("Número de Etiqueta inexistente!", 0, true)},
        {"last label older than the limit", TipoEstorno::Ultima,
         [](auto& t, auto&) { t.sql("UPDATE kapro_pcp.lote_entrada SET data_etiqueta = '2026-03-01 08:00:00' WHERE id_lote_entrada = 9100"); },
         9100,
         box("ATENÇÃO: Não foi possível estornar a útlima etiqueta produzida.\rA mesma ultrapassou o limite de 5 "
             "segundos parametrizados. Data Produção Etiqueta: 01/03/2026 08:00:00!"),
         true},
        {"chosen label with its layout inactive", TipoEstorno::Escolhida,
         [](auto& t, auto&) { t.sql("UPDATE kapro_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 10"); }, 9100,
         box("Layout (10) encontra-se Inativo! Alterar o layout do Produto Origem para prosseguir com a cópia! "
             "[000009100001]"),
         true},
        {"last label made from a pre-label", TipoEstorno::Ultima,
         [](auto& t, auto&) {
             // A pre-label link makes the last-label kind refuse in the default form with font 15.
             t.sql("INSERT INTO kapro_pcp.producao_automatica (id_producao_automatica, id_pre_etiqueta, id_lote_entrada) "
                    "VALUES (9100, 77001, 9100)");
         },
         9100,
         AvisoCorrecao::padrao("Operação não permitida! Última etiqueta gerada através da Pré-Etiqueta. Utilize o "
                               "botão \"Estorno\" !",
                               15, false)},
        {"label of another sector", TipoEstorno::Escolhida, [](auto&, ContextoEstorno& c) { c.origemEstacao = "T"; },
         9100, AvisoCorrecao::estacao("A Etiqueta 000009100001 deverá ser estornada pela Desossa!", 20)},
        {"label of the tendal at the deboning", TipoEstorno::Ultima,
         [](auto& t, auto&) { t.sql("UPDATE kapro_pcp.tabela_pcp SET origem = 'T' WHERE id_tabela_pcp = 1001"); },
         9100, AvisoCorrecao::estacao("A Etiqueta 000009100001 deverá ser estornada pelo Tendal!", 20)},
        {"label without a sector: refused without a word", TipoEstorno::Escolhida,
         [](auto& t, auto&) { t.sql("UPDATE kapro_pcp.tabela_pcp SET origem = NULL WHERE id_tabela_pcp = 1001"); },
         9100, AvisoCorrecao{}},
        {"already reversed", TipoEstorno::Escolhida,
         [](auto& t, auto&) { t.sql("UPDATE kapro_pcp.lote_entrada SET estorno = 1 WHERE id_lote_entrada = 9100"); },
         9100, red20("A Etiqueta 000009100001 já passou pelo Estorno!")},
        {"shipped since it was found", TipoEstorno::Ultima,
         [](auto& t, auto&) { t.sql("UPDATE kapro_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 9100"); },
         9100, red20("A Etiqueta 000009100001 já foi Expedida!")},
        {"cancelled", TipoEstorno::Escolhida,
         [](auto& t, auto&) { t.sql("UPDATE kapro_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = 9100"); },
         9100, AvisoCorrecao::estacao("Etiqueta está Cancelada!")},
        {"closed order refuses", TipoEstorno::Ultima,
         [](auto& t, auto&) {
             // Closing order 1001 refuses the reversal of its labels.
             t.sql("UPDATE kapro_pcp.tabela_pcp SET data_encerramento = kapro.data_hora_servidor() WHERE id_tabela_pcp = 1001");
         },
         9100, AvisoCorrecao::estacao("A Ordem de Produção 1001 já foi encerrada.")},
        {"a label that may be reversed", TipoEstorno::Escolhida, nullptr, 9100, std::nullopt},
        {"the last label exactly at the limit", TipoEstorno::Ultima,
         [](auto& t, auto&) {
             // A label at the 5-second limit is expected to pass.
             t.sql("UPDATE kapro_pcp.lote_entrada SET data_etiqueta = kapro.data_hora_servidor() - interval '5 seconds' "
                    "WHERE id_lote_entrada = 9100");
         },
         9100, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case runs inside a savepoint and is rolled back afterwards, so its label and
        // changes do not reach the next case.
        exec("SAVEPOINT caso");
        etiqueta(9100, "000009100001");
        ContextoEstorno ctx = contexto(c.tipo);
        if (c.prepara) c.prepara(*this, ctx);
        // The label row as JSON before the check; comparing it afterwards shows that checking
        // writes nothing.
        const QString antes = scalar("SELECT CAST(row_to_json(l) AS text) FROM kapro_pcp.lote_entrada l WHERE id_lote_entrada = 9100");
        // The number is passed with a trailing blank, and the message shows it trimmed in
        // brackets. The lookup goes by id: with id 0 the label is not found although the number
        // matches.
        EXPECT_EQ(recusa(ctx, c.id, "000009100001 "), c.esperado);
        // abortaComando is checked only for refusals not in the box form, by calling the check
        // again with an empty number.
        if (c.esperado && c.esperado->forma != F::Caixa) EXPECT_EQ(VerificaEstorno(c.id, "", ctx).abortaComando, c.aborta);
        // Checking writes nothing.
        EXPECT_EQ(scalar("SELECT CAST(row_to_json(l) AS text) FROM kapro_pcp.lote_entrada l WHERE id_lote_entrada = 9100"), antes);
        exec("ROLLBACK TO SAVEPOINT caso");
    }
}

// Each case stores one label for order 1001 (origin P) or 1007 (no origin), with a lot parameter.
// With 1007 and parameter 5 at station P it is refused "pelo Tendal". With 1001 and parameter 5 at
// P it passes, because the order's P comes first. With neither origin the refusal is silent.
TEST_F(EstornoEtiquetaTest, OriginIsTheOrdersElseTheLabelsLotParameter) {
    // Whatever the product's sales line says: the fígado of order 1007 is on the offal line.
    ASSERT_EQ(scalar("SELECT lv.origem FROM kapro_ven.produto p JOIN kapro_ven.linha lv USING (codigo_linha) "
                     "WHERE p.sequencial_produto = 13"),
              "M");
    ASSERT_EQ(scalar("SELECT coalesce(origem, '-') FROM kapro_pcp.tabela_pcp WHERE id_tabela_pcp = 1007"), "-");
    struct Caso {
        const char* nome;
        const char* estacao;        // the station's Origem
        int ordem;                  // 1001 has origin "P", 1007 none
        const char* loteParametro;  // the label's own lot parameter: 1 deboning "P", 4 sausages "E", 5 tendal "T"
        std::optional<AvisoCorrecao> esperado;
    } casos[] = {
        {"order 1007 at the deboning: its lot parameter's origin", "P", 1007, "1", std::nullopt},
        {"order and lot parameter without origin: refused without a word", "P", 1007, "NULL", AvisoCorrecao{}},
        {"the order's origin before the lot parameter's", "P", 1001, "5", std::nullopt},
        {"the order's origin of another sector", "T", 1001, "1",
         AvisoCorrecao::estacao("A Etiqueta 000009100001 deverá ser estornada pela Desossa!", 20)},
        {"the lot parameter's origin of another sector", "P", 1007, "5",
         AvisoCorrecao::estacao("A Etiqueta 000009100001 deverá ser estornada pelo Tendal!", 20)},
        {"the lot parameter's origin at its own sector", "E", 1007, "4", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("SAVEPOINT caso");
        // The lot parameter is written into the SQL as text, so "NULL" stores a null. Order 1007
        // uses product 13 and item 10071; order 1001 uses product 1 and item 10011.
        exec(QString("INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, "
                     "quantidade, producao, id_tabela_pcp, id_item_tabela_pcp, id_parametro_lote, id_linha_producao, "
                     "nome_terminal, data_etiqueta) VALUES (9100, '000009100001', %1, 10.250, 10, 1, %2, %3, %4, 1, "
                     "'ETQ-TESTE', kapro.data_hora_servidor())")
                 .arg(c.ordem == 1007 ? 13 : 1)
                 .arg(c.ordem)
                 .arg(c.ordem == 1007 ? 10071 : 10011)
                 .arg(c.loteParametro));
        ContextoEstorno ctx = contexto(TipoEstorno::Escolhida);
        ctx.origemEstacao = c.estacao;
        const VerificacaoEstorno v = VerificaEstorno(9100, "000009100001", ctx);
        EXPECT_EQ(v.recusa, c.esperado);
        if (!v.recusa) {
            ASSERT_TRUE(v.etiqueta);
            // A passing check is followed by the reversal, which must take effect.
            EXPECT_TRUE(ExecutaEstorno(*v.etiqueta, ctx).efetivado);
        }
        // Reversed only when it passed.
        EXPECT_EQ(scalar("SELECT estorno FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 9100"), c.esperado ? "0" : "1");
        exec("ROLLBACK TO SAVEPOINT caso");
    }
}

TEST_F(EstornoEtiquetaTest, PalletGuardByTheLabelsOwnItemInBothKinds) {
    // Pallet 9200 ends up closed with three boxes: two picanha and one contrafilé, whose item is
    // not palletised.
    pallet(9200, "C");
    pallet(9201, "C");
    pallet(9202, "I");
    etiqueta(9100, "000009100001", "id_pallet = 9200");
    etiqueta(9101, "000009101001", "id_pallet = 9200");
    etiqueta(9102, "000009102001", "id_pallet = 9201");  // alone on its closed pallet
    etiqueta(9103, "000009103001", "id_pallet = 9202");
    etiqueta(9104, "000009104001", "id_pallet = 9202");
    // A contrafilé box (item not palletised) on a closed pallet with others.
    etiqueta(9105, "000009105001", "id_pallet = 9200", 10012);
    for (TipoEstorno tipo : {TipoEstorno::Escolhida, TipoEstorno::Ultima}) {
        SCOPED_TRACE(tipo == TipoEstorno::Escolhida ? "chosen label" : "last label");
        const ContextoEstorno c = contexto(tipo);
        // The guard goes by the reversed label's own item: 9100 reports pallet 9200 and counts all
        // three boxes, for a chosen and for a last label alike.
        const auto v = VerificaEstorno(9100, {}, c);
        ASSERT_FALSE(v.recusa);
        ASSERT_TRUE(v.pallet);
        EXPECT_EQ(v.pallet->idPallet, 9200);
        EXPECT_EQ(v.pallet->caixas, 3);
        EXPECT_FALSE(VerificaEstorno(9102, {}, c).pallet) << "the only box of a closed pallet";
        EXPECT_FALSE(VerificaEstorno(9103, {}, c).pallet) << "a box of the open pallet";
        EXPECT_FALSE(VerificaEstorno(9105, {}, c).pallet) << "the label's item is not palletised";
    }
    // The question names the pallet and warns that a new pallet label will be printed.
    EXPECT_EQ(PerguntaPalletEstorno(9200), "Atenção! Essa etiqueta pertence ao Pallet 9200 já finalizado, caso confirme a "
                                           "operação uma nova Etiqueta de Pallet será impressa!");
}

TEST_F(EstornoEtiquetaTest, EffectsAllOrNothing) {
    // The box with everything a reversal releases: a shelf position, manufacturing processes,
    // an internal label and its automatic-production row (the product weighs beforehand).
    exec("UPDATE kapro_ven.produto SET utiliza_pre_pesagem = 1 WHERE sequencial_produto = 1");
    // No pallet, so the pallet guard plays no part here.
    etiqueta(9100, "000009100001", "id_pallet = NULL");
    exec("INSERT INTO kapro_pcp.prateleira (id_prateleira, numero_prateleira, sequencial_produto) VALUES (9100, 1, 1)");
    exec("INSERT INTO kapro_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem, id_lote_entrada) "
         "VALUES (9100, 9100, 1, 9100)");
    exec("INSERT INTO kapro_pcp.lote_entrada_processo (id_lote_entrada, id_processo, peso) VALUES (9100, 2, 19.25)");
    exec("INSERT INTO kapro_pcp.etiqueta_interna (id_etiqueta_interna, codigo_barra, id_lote_entrada) VALUES (9100, 'INT9100', 9100)");
    exec("INSERT INTO kapro_pcp.producao_automatica (id_producao_automatica, id_lote_entrada) VALUES (9100, 9100)");
    // One string: the label row as JSON, then counts of the shelf, process, internal-label and
    // automatic-production rows linked to the label.
    const auto estado = [this] {
        return scalar("SELECT (SELECT CAST(row_to_json(l) AS text) FROM kapro_pcp.lote_entrada l WHERE id_lote_entrada = 9100) || "
                      "(SELECT count(*) FROM kapro_pcp.item_prateleira WHERE id_lote_entrada = 9100) || '/' || "
                      "(SELECT count(*) FROM kapro_pcp.lote_entrada_processo WHERE id_lote_entrada = 9100) || '/' || "
                      "(SELECT count(*) FROM kapro_pcp.etiqueta_interna WHERE id_lote_entrada = 9100) || '/' || "
                      "(SELECT count(*) FROM kapro_pcp.producao_automatica WHERE id_lote_entrada = 9100)");
    };
    const QString antes = estado();
    ASSERT_TRUE(antes.endsWith("1/1/1/1"));

    // Refused by the package at its last step, after the shelf, processes and links went:
    // nothing stays, and the operator reads the database's reason.
    ContextoEstorno c = contexto();
    // Reason 999 is unknown to the package, which raises at its last step.
    c.idMotivo = 999.0;
    const auto e = VerificaEstorno(9100, {}, c).etiqueta;
    ASSERT_TRUE(e);
    try {
        ExecutaEstorno(*e, c);
        ADD_FAILURE() << "the package refuses an unknown reason";
    } catch (const std::exception& x) {
        EXPECT_TRUE(textoExcecao(x).contains("Motivo de estorno 999 não cadastrado!")) << textoExcecao(x).toStdString();
    }
    // An identical state after the failure shows the earlier removals were undone with it.
    EXPECT_EQ(estado(), antes);

    c.idMotivo = 2.0;
    const ResultadoEstorno r = ExecutaEstorno(*e, c);
    // With reason 2 the reversal takes effect and the success message is blue.
    EXPECT_TRUE(r.efetivado);
    AvisoCorrecao sucesso = AvisoCorrecao::estacao("Estorno de Etiqueta realizado com sucesso!");
    sucesso.azul = true;
    EXPECT_EQ(r.aviso, sucesso);
    // All four links are gone, and the label is marked reversed, out of production, with reason 2.
    EXPECT_TRUE(estado().endsWith("0/0/0/0"));
    EXPECT_EQ(scalar("SELECT estorno || '/' || producao || '/' || id_motivo_estorno FROM kapro_pcp.lote_entrada "
                     "WHERE id_lote_entrada = 9100"),
              "1/0/2");
    // The automatic-production row itself stays, unlinked from the label, with its error message
    // set.
    EXPECT_EQ(scalar("SELECT mensagem_erro FROM kapro_pcp.producao_automatica WHERE id_producao_automatica = 9100"),
              "REGISTRO ESTORNADO - < Produto trocado > ");

    // With the approval workflow on, a package that reverses at once is reported as such.
    etiqueta(9101, "000009101001");
    exec("UPDATE kapro.config_kapro SET utiliza_wf_producao = 1");
    // The package reverses at once, so the station reports the same success even with the workflow
    // on.
    EXPECT_EQ(ExecutaEstorno(*LeEtiquetaCorrecao(9101), contexto(TipoEstorno::Ultima)).aviso, sucesso);
}

// A package that keeps the reversal for approval when the plant's workflow is on (and, wrongly,
// also when it is off): the station reports what it did.
class EstornoAprovacaoTest : public DbFixture {
protected:
    // Replaces the reversal procedure for the whole suite with one that only runs the
    // reversibility check and changes nothing. The fixture's own suite setup runs first so the
    // database is there to change.
    static void SetUpTestSuite() {
        DbFixture::SetUpTestSuite();
        kt::execSuper(*dbName, R"SQL(
            CREATE OR REPLACE PROCEDURE kapro_pcp.pkg_lote_entrada__estorna_lote_entrada(
                p_id_lote_entrada numeric, p_id_motivo_estorno numeric)
            LANGUAGE plpgsql AS $$
            BEGIN
                PERFORM kapro_pcp.pkg_lote_entrada__etiqueta_estornavel(p_id_lote_entrada);
            END $$;)SQL");
    }
};

TEST_F(EstornoAprovacaoTest, MessageSaysWhatThePackageDid) {
    // A contrafilé label on a shelf; its shelf row shows whether anything was undone.
    exec("INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, producao, "
         "id_tabela_pcp, id_item_tabela_pcp) VALUES (9100, '000009100001', 2, 10, 1, 1001, 10012)");
    exec("INSERT INTO kapro_pcp.prateleira (id_prateleira, numero_prateleira) VALUES (9100, 1)");
    exec("INSERT INTO kapro_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem, id_lote_entrada) "
         "VALUES (9100, 9100, 1, 9100)");
    ContextoEstorno c;
    c.formaLeitura = "A";
    c.origemEstacao = "P";
    c.idMotivo = 1.0;
    const EtiquetaCorrecao e = *LeEtiquetaCorrecao(9100);

    // The demo plant has the workflow off: a package that reverses nothing leaves nothing done.
    EXPECT_THROW(ExecutaEstorno(e, c), Excecao);
    EXPECT_EQ(scalar("SELECT count(*) FROM kapro_pcp.item_prateleira WHERE id_lote_entrada = 9100"), "1");

    // With the workflow set to 1 and with it null, the report is the same: not done, sent for
    // approval in blue, and the label not reversed.
    for (const char* wf : {"1", "NULL"}) {
        SCOPED_TRACE(wf);
        exec(QString("UPDATE kapro.config_kapro SET utiliza_wf_producao = %1").arg(wf));
        const ResultadoEstorno r = ExecutaEstorno(e, c);
        EXPECT_FALSE(r.efetivado);
        EXPECT_EQ(r.aviso.texto, "Estorno encaminhado para aprovação!");
        EXPECT_TRUE(r.aviso.azul);
        EXPECT_EQ(scalar("SELECT estorno FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 9100"), "0");
    }
}
