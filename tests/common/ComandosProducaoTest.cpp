/*
 * Runs the station's production SQL against the fixture's database with its demo data and checks
 * the returned rows as text. linhas binds named parameters, opens the query and joins each row's
 * columns with " | ". listaProcesso first calls ProcessaMarcadoresSQL with every sort block and
 * false, then with the chosen block and true, before running the statement for order 1003 and
 * station BALANCA-DEMO. mesmasLinhas compares the summary-based list with the reference statement
 * for every block and both filters. Within a test, each exec changes data that the following
 * checks read, so the order of the steps matters.
 */
#include "support/DbFixture.h"

#include "common/ComandosLote.h"
#include "common/ComandosOrdem.h"
#include "common/U_KAPRO.h"

#include <vector>

using kapro::db::Query;

namespace {


using Parametros = std::vector<std::pair<QString, QVariant>>;

// Every helper builds its Query on the fixture's db. Data changes go through the fixture's exec,
// and single values are read with scalar.
class ComandosProducaoTest : public DbFixture {
protected:
    // The rows of a statement, each as its columns' text joined by " | ".
    // With `ligada`, that query (already bound in part) runs instead.
    QStringList linhas(const QStringList& sql, const Parametros& parametros, Query* ligada = nullptr) {
        // propria is always constructed, even when ligada is given and is the query actually run.
        Query propria(db.get());
        Query& q = ligada ? *ligada : propria;
        q.setSql(sql);
        // setValue takes the QVariant as given, so the C++ type of each value decides what is
        // bound; for example, the order 1003 is passed as a double.
        for (const auto& [nome, valor] : parametros) q.paramByName(nome).setValue(valor);
        q.open();
        QStringList r;
        for (; !q.eof(); q.next()) {
            QStringList colunas;
            // Every column is read with asString, so numbers are compared as the driver formats
            // them, such as "20.02" or "1090".
            for (int i = 0; i < q.fieldCount(); ++i) colunas << q.field(i).asString();
            r << colunas.join(" | ");
        }
        return r;
    }
    // The process id 2 and the station name are fixed. Only the order can change, and it defaults
    // to 1003.
    QStringList listaProcesso(const QStringList& sql, const QString& bloco, int filtro, double ordem = 1003) {
        Query q(db.get());
        q.setSql(sql);
        ProcessaMarcadoresSQL(q, comandos::BlocosOrdemProdutosProcesso(), false);
        ProcessaMarcadoresSQL(q, {bloco}, true);
        return linhas(q.sql(), {{"id_tabela_pcp", ordem}, {"id_processo", 2}, {"filtro_minha_estacao", filtro},
                                {"nome_computador", "BALANCA-DEMO"}});
    }
    // The fast list and the plain statement over the labels give the same rows, in every sort
    // order and with either filter.
    void mesmasLinhas(const char* quando) {
        SCOPED_TRACE(quando);
        for (const QString& bloco : comandos::BlocosOrdemProdutosProcesso())
            for (int filtro : {0, 1}) {
                // The trace names the block and the filter, so a mismatch points at one of the
                // combinations.
                SCOPED_TRACE(bloco.toStdString() + (filtro ? " minha estação" : " todos"));
                EXPECT_EQ(listaProcesso(comandos::SaldoProducaoProcesso(), bloco, filtro),
                          listaProcesso(comandos::SaldoProducaoProcessoReferencia(), bloco, filtro));
            }
    }
    void cancelaImpressao(const QString& caixa) {
        // set_config with true as its third argument lasts only until the end of the current
        // transaction. The DELETE that follows runs with this setting on.
        exec("SELECT set_config('kapro_pcp.pkg_lote_entrada.v_cancelando_impressao', '1', true)");
        Query q(db.get());
        q.setSql("DELETE FROM kapro_pcp.lote_entrada WHERE numero_caixa = :caixa");
        q.paramByName("caixa").setAsString(caixa);
        q.execSql();
    }
};

} // namespace

TEST_F(ComandosProducaoTest, ProcessListKeepsTheRowsOfThePlainStatement) {
    mesmasLinhas("demo plant");
    // With filter 0, every product of the running order is listed, sorted by MAIS_PRODUZIDO.
    const QStringList todos = listaProcesso(comandos::SaldoProducaoProcesso(), "MAIS_PRODUZIDO", 0);
    EXPECT_EQ(todos, (QStringList{
                         "2001 | LINGUIÇA TOSCANA 5 KG | KG | 300 | 20.02 | 4 | 1635 | 300 | 1.22 | 20.0 / 1,635.0 KG",
                         "2002 | LINGUIÇA CALABRESA 5 KG | KG | 200 | 10.04 | 2 | 1090 | 200 | 0.92 | 10.0 / 1,090.0 KG",
                         "2003 | SALSICHA 3 KG | KG | 3 | 9.03 | 3 | 10 | 3 | 100 | 9.0 / 10.0 KG"}))
        << "a concluded item shows 100 %";
    // Filter 1 keeps only the products of this station: one row.
    EXPECT_EQ(listaProcesso(comandos::SaldoProducaoProcesso(), "DESCRICAO", 1).size(), 1) << "this station's products";

    // Labels stored, moved to another item, weighed again and taken back: the summary the
    // database keeps follows them in the same transaction.
    exec("INSERT INTO kapro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao,"
         " prioridade_producao, id_processo, quantidade_produzir, tipo_unidade_medida)"
         " VALUES (10039, 1003, 4, 'A', 9, 2, 10, 'P')");
    mesmasLinhas("an item without labels");
    // Sorted by product code, the new item comes last. It shows 10 to produce, no weight and one
    // box.
    EXPECT_TRUE(listaProcesso(comandos::SaldoProducaoProcesso(), "CODIGO_PRODUTO", 0)
                    .last()
                    .startsWith("3001 | TRASEIRO BOVINO COM OSSO | KG | 10 | 0 | 1 | 10 |"))
        << "an item without labels counts one box and no weight";
    // generate_series(1, 3) inserts labels N1, N2 and N3, with weights 1, 2 and 3.
    exec("INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, producao,"
         " id_tabela_pcp, id_item_tabela_pcp) SELECT nextval('kapro_pcp.sq_lote_entrada'), 'N' || g, 4, g, 1, 1003,"
         " 10039 FROM generate_series(1, 3) g");
    // A NULL weight checks that the summary and the reference agree when peso is missing.
    exec("INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, producao,"
         " id_tabela_pcp, id_item_tabela_pcp) VALUES (nextval('kapro_pcp.sq_lote_entrada'), 'SEMPESO', 4, NULL, 1,"
         " 1003, 10039)");
    mesmasLinhas("labels stored, one without weight");
    // Moving N1 to item 10033 must take its count out of 10039's summary and add it to 10033's.
    exec("UPDATE kapro_pcp.lote_entrada SET id_item_tabela_pcp = 10033 WHERE numero_caixa = 'N1'");
    // N2 and the demo label 900013001 each gain 0.5, so two items' weights change in one
    // statement.
    exec("UPDATE kapro_pcp.lote_entrada SET peso = peso + 0.5 WHERE numero_caixa IN ('N2', '900013001')");
    exec("UPDATE kapro_pcp.lote_entrada SET peso = 2 WHERE numero_caixa = 'SEMPESO'");
    mesmasLinhas("labels moved and weighed again");
    // Once N2, N3 and SEMPESO are cancelled, item 10039 has no labels left. N1 was already moved
    // to another item.
    cancelaImpressao("N2");
    cancelaImpressao("N3");
    cancelaImpressao("SEMPESO");
    mesmasLinhas("every label of an item taken back");
    // Once an item has no labels, its summary row is expected to be gone, not left holding zeros.
    EXPECT_EQ(scalar("SELECT count(*) FROM kapro_pcp.resumo_producao_item WHERE id_item_tabela_pcp = 10039"), "0");

    // Only a running order lists its products.
    exec("UPDATE kapro_pcp.historico_horas_tabela_pcp SET data_fim = data_inicio + interval '1 minute'"
         " WHERE id_tabela_pcp = 1003");
    mesmasLinhas("an interrupted order");
    EXPECT_TRUE(listaProcesso(comandos::SaldoProducaoProcesso(), "DESCRICAO", 0).isEmpty());

    // The station only reads the summary.
    EXPECT_THROW(exec("UPDATE kapro_pcp.resumo_producao_item SET caixas = 0"), std::exception);
}

TEST_F(ComandosProducaoTest, LotsMatchTheUserByEquality) {
    const Parametros operador{{"codigo_empresa", 1}, {"origem", "P"}, {"operacao", "PR"}, {"username", "OPERADOR"}};
    EXPECT_EQ(linhas(comandos::BuscaLote(), operador),
              (QStringList{"1 | DESOSSA | PR | 1", "3 | DESOSSA COM LOTE DE ABATE | PR | 3"}));
    // A user name is never a pattern: "_" and "%" reach nobody else's lots.
    for (const char* nome : {"OPER_DOR", "OPERADO%", "%"}) {
        SCOPED_TRACE(nome);
        Parametros outro = operador;
        // The username pair is the last in operador, so only the name changes.
        outro.back().second = nome;
        EXPECT_TRUE(linhas(comandos::BuscaLote(), outro).isEmpty());
        EXPECT_TRUE(linhas(comandos::BuscaLoteOP(), {{"codigo_empresa", 1}, {"origem", "P"}, {"id_tabela_pcp", 1005},
                                                      {"id_item_tabela_pcp", 10051}, {"username", nome}})
                        .isEmpty());
        // PesquisaLote is a single statement, wrapped in a list, and its parameter names are
        // upper-case.
        EXPECT_TRUE(linhas(QStringList{comandos::PesquisaLote()}, {{"CODIGO_EMPRESA", 1}, {"ORIGEM", "P"},
                                                                   {"OPERACAO", "PR"}, {"USUARIO", nome}})
                        .isEmpty());
    }
    EXPECT_EQ(linhas(comandos::BuscaLoteOP(), {{"codigo_empresa", 1}, {"origem", "P"}, {"id_tabela_pcp", 1005},
                                               {"id_item_tabela_pcp", 10051}, {"username", "OPERADOR"}}),
              QStringList{"3 | DESOSSA COM LOTE DE ABATE | PR | 3"});
    // A value with a quote is only a value.
    EXPECT_TRUE(linhas(QStringList{comandos::PesquisaLote()}, {{"CODIGO_EMPRESA", 1}, {"ORIGEM", "P' OR '1'='1"},
                                                               {"OPERACAO", "PR"}, {"USUARIO", "OPERADOR"}})
                    .isEmpty());
    // The dialog's lot: of the station's origin and operation, and linked to the connected user.
    auto dialogo = [&](int numero, const char* origem, const char* operacao) {
        return linhas(comandos::ParametroLoteDialogo(),
                      {{"codigo_empresa", 1}, {"numero_lote", numero}, {"origem", origem}, {"operacao", operacao}});
    };
    EXPECT_EQ(dialogo(1, "P", "PR").size(), 1);
    EXPECT_TRUE(dialogo(2, "P", "PR").isEmpty()) << "lot 2 is not OPERADOR's";
    EXPECT_TRUE(dialogo(1, "E", "PR").isEmpty()) << "another origin";
    EXPECT_TRUE(dialogo(1, "P", "RP").isEmpty()) << "another operation";
}

TEST_F(ComandosProducaoTest, ProductDetailsForAnOrderItem) {
    // Fields are copied only when a row exists, so an empty map means the statement found nothing.
    // The null QVariant used below binds a missing item.
    auto detalhes = [&](double ordem, const QVariant& item, const QString& produto, const QString& origem) {
        Query q(db.get());
        q.setSql(comandos::DetalhesProduto());
        q.paramByName("ordem_producao").setAsFloat(ordem);
        q.paramByName("id_item_tabela_pcp").setValue(item);
        comandos::LigaCodigoProduto(q.paramByName("codigo_produto"), produto);
        q.paramByName("origem").setAsString(origem);
        q.open();
        QMap<QString, QString> r;
        if (!q.eof())
            for (const char* c : {"id_item_tabela_pcp", "quantidade_produzir", "limite_peso", "numero_lote",
                                  "LOTE_ABATE_ETIQUETA", "tipo_unidade_medida", "qtd_minima_pecas", "origem"})
                r[c] = q.fieldByName(c).asString();
        return r;
    };
    // The item's tolerance widens what is planned; its own minimum is the lowest box.
    auto picanha = detalhes(1001, 10011, "1001", "P");
    EXPECT_EQ(picanha["quantidade_produzir"], "1890");
    EXPECT_EQ(picanha["limite_peso"], "18.0975") << "gross less the sales line's 5 %";
    EXPECT_EQ(picanha["numero_lote"], "1");
    auto acem = detalhes(1005, 10051, "1003", "P");
    EXPECT_EQ(acem["limite_peso"], "18");
    EXPECT_EQ(acem["LOTE_ABATE_ETIQUETA"], "1");
    EXPECT_EQ(acem["qtd_minima_pecas"], "12");
    // Without an item: the product alone, 30 % of its gross weight.
    auto semItem = detalhes(0, QVariant(), "1001", "P");
    EXPECT_EQ(semItem["id_item_tabela_pcp"], "");
    EXPECT_EQ(semItem["limite_peso"], "5.715");
    EXPECT_EQ(semItem["tipo_unidade_medida"], "U");
    EXPECT_EQ(detalhes(1004, 10041, "3001", "T")["limite_peso"], "8.12") << "bone-in: 10 %";
    // Another origin has no row, unless the order says its own.
    EXPECT_TRUE(detalhes(0, QVariant(), "4001", "P").isEmpty());
    EXPECT_TRUE(detalhes(1007, 10071, "4001", "P").isEmpty()) << "order without origin: the sales line's";
    // "ABC" is not a product code, and the statement must return no row instead of failing.
    EXPECT_TRUE(detalhes(0, QVariant(), "ABC", "P").isEmpty()) << "no code, no product, no failure";
}

TEST_F(ComandosProducaoTest, BlockedProductsAndTheProductSearch) {
    // Any row returned means the product is blocked; only the latest history entry counts.
    auto bloqueado = [&](const char* codigo) {
        Query q(db.get());
        q.setSql(comandos::ProdutoBloqueado());
        comandos::LigaCodigoProduto(q.paramByName("CODIGO_PRODUTO"), codigo);
        q.open();
        return !q.eof();
    };
    EXPECT_TRUE(bloqueado("1004")) << "latest entry blocks";
    EXPECT_FALSE(bloqueado("1005")) << "blocked, then released";
    EXPECT_FALSE(bloqueado("1001")) << "never blocked";
    // A newer 'B' entry is expected to block product 1005 again.
    exec("INSERT INTO kapro_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, tipo)"
         " VALUES (9, 50105, 'B')");
    EXPECT_TRUE(bloqueado("1005")) << "blocked again";

    const QStringList desossa = linhas(QStringList{comandos::PesquisaProduto(false)},
                                       {{"CODIGO_EMPRESA", 1}, {"ID_LINHA_PRODUCAO", 1}});
    QStringList codigos;
    // The search can return a product on more than one row, so codes are taken from the first
    // column, deduplicated and sorted before comparing.
    for (const QString& l : desossa) codigos << l.section(" | ", 0, 0);
    codigos.removeDuplicates();
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{"1001", "1002", "1003", "1007", "1011", "1012", "4001"}))
        << "no blocked product, none without a bar code";
    EXPECT_EQ(linhas(QStringList{comandos::PesquisaProduto(true)},
                     {{"CODIGO_EMPRESA", 1}, {"ID_LINHA_PRODUCAO", 2}, {"ID_PROCESSO", 4}})
                  .size(),
              1)
        << "only the process's products";
}

TEST_F(ComandosProducaoTest, CandidateOrders) {
    // The product code is bound on q through LigaCodigoProduto. Then q is handed to linhas with
    // its own SQL, so the remaining parameters are bound on the same query. The date is today on
    // the server, at midnight.
    auto padrao = [&](const QString& produto) {
        Query q(db.get());
        q.setSql(comandos::OrdemProducaoDefault());
        comandos::LigaCodigoProduto(q.paramByName("codigo_produto"), produto);
        return linhas(q.sql(), {{"codigo_empresa", 1}, {"id_linha_producao", 1}, {"id_processo", 0},
                                {"data", QDateTime(DataHoraServidor().date(), QTime(0, 0))}},
                      &q);
    };
    const QStringList picanha = padrao("1001");
    ASSERT_FALSE(picanha.isEmpty());
    // Column 0 is the order number padded with zeros, and column 1 is the item.
    EXPECT_TRUE(picanha.first().startsWith("000001001 | 10011 | 0 |")) << picanha.first().toStdString();
    EXPECT_TRUE(picanha.first().endsWith("| 1")) << "programmed for the day first";
    // The generic order is a candidate, but never an order of the selector (it has no date).
    EXPECT_TRUE(padrao("1007").first().startsWith("000001006 | 10061 | 1 |"));
    EXPECT_TRUE(padrao("ABC").isEmpty());
    // "0" is expected to list every product, so it returns more rows than product 1001 alone.
    EXPECT_GT(padrao("0").size(), picanha.size()) << "\"0\": every product";

    // List 9 is cleared and filled with orders 1001, 1006 and 1008. OrdemProducao's results depend
    // on these values.
    LimpaClausulaIn(9);
    for (double o : {1001.0, 1006.0, 1008.0}) InsereClausulaIn(9, o);
    auto seletor = [&](const char* produto) {
        QStringList ids;
        for (const QString& l : linhas(comandos::OrdemProducao(), {{"codigo_produto", produto}}))
            ids << l.section(" | ", 0, 0) + "/" + l.section(" | ", 3, 3);
        return ids;
    };
    EXPECT_EQ(seletor("1001"), (QStringList{"1001/10011", "1001/10016", "1008/10081"}))
        << "the line lets the operator choose: every item, by priority";
    EXPECT_TRUE(seletor("1007").isEmpty()) << "generic orders are left out";
    exec("UPDATE kapro_pcp.linha_producao SET permite_selecionar_op = 0 WHERE id_linha_producao = 1");
    EXPECT_EQ(seletor("1001"), QStringList{"1001/10011"}) << "only the top priority";
}
