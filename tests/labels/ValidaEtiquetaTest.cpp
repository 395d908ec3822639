// Validation of a label of a job, check by check, against the demo plant's deboning order
// (each case in its own savepoint of the test's rolled-back transaction).

#include "support/DbFixture.h"

#include "labels/TEtiqueta.h"
#include "labels/ValidaEtiqueta.h"

#include <QDate>

#include <functional>

namespace {

struct Mensagem {
    QString texto;
    int fonte;
};

} // namespace

class ValidaEtiquetaTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // The demo plant's own boxes of order 1001 are out of the way: these cases count from none.
        exec("UPDATE kapro_pcp.lote_entrada SET cancelado = 1 WHERE nome_terminal = 'BALANCA-DEMO'");
        exec("INSERT INTO kapro_pcp.parametro_lote (id_parametro_lote, codigo_empresa, numero_lote, operacao, origem) "
             "VALUES (9001, 1, 2026, 'PR', 'D')");
    }

    static TEtiqueta trabalho() {
        TEtiqueta e;
        e.validaTesteira = true;
        e.sequencialProduto = 1;
        e.codigoProduto = "1001";
        e.unidadeMedidaProduto = "P";
        e.idTabelaPcp = 1001.0;
        e.idItemTabelaPcp = 10011.0;
        e.idLinhaProducao = 1;
        e.origemProcessoLinha = "D";
        e.operacaoProcessoTela = "PR";
        e.pesoLiquido = 18.25;
        e.qtdPC = 10;
        e.numeroLote = 2026;
        e.producao = 1;
        e.dataValidade = QDateTime(QDate::currentDate().addDays(45), QTime(0, 0));
        return e;
    }

    // Stored labels of the deboning order's picanha item.
    void etiqueta(const QString& peso, int pecas, int cancelado = 0) {
        exec(QString("INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, "
                     "quantidade, id_tabela_pcp, id_item_tabela_pcp, cancelado) VALUES (nextval('kapro_pcp.sq_lote_entrada'), "
                     "'X', 1, %1, %2, 1001, 10011, %3)")
                 .arg(peso)
                 .arg(pecas)
                 .arg(cancelado));
    }

    ResultadoValidacao valida(const TEtiqueta& e, std::vector<Mensagem>& mensagens) {
        return ValidaEtiqueta(e, [&](const QString& t, int f, bool som) {
            EXPECT_TRUE(som);
            mensagens.push_back({t, f});
        });
    }
};

TEST_F(ValidaEtiquetaTest, CadaVerificacaoComSuaMensagem) {
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    // Traced pieces: 25 heads came in for the order (factor 1 on the item).
    const QString rastreio =
        "UPDATE kapro_pcp.item_tabela_pcp SET fator_rastreabilidade_desossa = 1 WHERE id_item_tabela_pcp = 10011;"
        "INSERT INTO kapro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_linha_producao) VALUES (9001, 1001, 1);"
        "INSERT INTO kapro_pec.pesagem_desossa (id_ordem_producao, sequencial_produto, peso, quantidade) VALUES (9001, 1, 500, 25)";
    const QString recepcao =
        "INSERT INTO kapro_ven.recepcao_produto (id_recepcao_produto, data_recepcao) VALUES (71, timestamp '2026-03-02 10:00');"
        "INSERT INTO kapro_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, sequencial_produto) "
        "VALUES (7, 71, 1);"
        "INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, sequencial_produto, peso, id_rastreio_origem, "
        "id_item_recepcao_produto) VALUES (9001, 1, 10, 7, 1);"
        "INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, sequencial_produto, peso, id_rastreio_origem, id_tabela_pcp) "
        "VALUES (9002, 1, 8, 7, 1001)";
    const QString retorno =
        "UPDATE kapro_ven.produto SET tipo_peca = 'OSSO' WHERE sequencial_produto = 2;"
        "INSERT INTO kapro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_linha_producao) VALUES (9002, 1001, 1);"
        "INSERT INTO kapro_pec.pesagem_desossa (id_ordem_producao, sequencial_produto, peso) VALUES (9002, 2, 30);"
        "INSERT INTO kapro_pec.entrada_desossa_retorno (id_ordem_producao, peso_retorno) VALUES (9002, 25);"
        "INSERT INTO kapro_pcp.parametros_produto_retorno (id_parametros, sequencial_produto, tipo_peca_retorno) "
        "VALUES (1, 1, 'OSSO')";
    const auto devolucao = [](TEtiqueta& e) {
        e.etiquetaRetornoMateriaPrima = true;
        e.qtdPC = 1;
        e.qtdEtiquetas = 4;
        e.qtdeEtiquetaRetorno = 4;
        e.pesoRetornoMateriaPrima = 10;
    };

    struct Caso {
        const char* nome;
        QString dados;
        std::function<void(TEtiqueta&)> ajusta;
        std::vector<Mensagem> esperadas;  // none: valid
        bool fechaItem = false;
    };
    const std::vector<Caso> casos = {
        {"válida", {}, {}, {}},
        {"1 peças acima do restante", rastreio, [](TEtiqueta& e) { e.validaPcPrdRastreabilidade = true; e.qtdPC = 30; },
         {{"Rastreabilidade Ativada para esta OP!\r\rQuantidade de Peças informada (30) ultrapassou a quantidade "
           "restante possível(25) em Relação a Matéria Prima que Entrou na Produção!", 18}}},
        {"1 retorno: as etiquetas que faltam imprimir acima do restante", rastreio,
         [&](TEtiqueta& e) { devolucao(e); e.validaPcPrdRastreabilidade = true; e.qtdeEtiquetaRetorno = 26;
                             e.pesoRetornoMateriaPrima = 0; },
         {{"Rastreabilidade Ativada para esta OP!\r\rQuantidade de Peças informada (26) ultrapassou a quantidade "
           "restante possível(25) em Relação a Matéria Prima que Entrou na Produção!", 18}}},
        // 26 heads in, one label of a piece stored: 25 remain for the 25 labels still to print of
        // a job of 26 (compared with the whole job, this second label would be refused).
        {"1 retorno que fecha o saldo passa na segunda etiqueta",
         rastreio + ";" + retorno +
             ";INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, sequencial_produto, quantidade, id_tabela_pcp) "
             "VALUES (9100, 1, 1, 1001)",
         [&](TEtiqueta& e) { devolucao(e); e.validaPcPrdRastreabilidade = true; e.qtdEtiquetas = 26;
                             e.qtdeEtiquetaRetorno = 25; e.pesoRetornoMateriaPrima = 5; },
         {}},
        {"1 erro do banco é mostrado", rastreio, [](TEtiqueta& e) { e.validaPcPrdRastreabilidade = true; e.codigoProduto = "abc"; },
         {{"invalid input syntax for type numeric: \"abc\"", 12}}},
        {"2 linha T sem código de fábrica", {},
         [](TEtiqueta& e) { e.origemProcessoLinha = "T"; e.imprimeCodigoFabricaCodBar = true; },
         {{"É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! Linha código => 1", 20}}},
        {"2 linha T não confere ordem nem peças", {},
         [](TEtiqueta& e) { e.origemProcessoLinha = "T"; e.idTabelaPcp = 999999.0; e.qtdPC = 0; }, {}},
        {"3 ordem inexistente", {}, [](TEtiqueta& e) { e.idTabelaPcp = 999999.0; },
         {{"Ordem de Produção não informada!\rÉ necessário Informar!", 24}}},
        {"4 lote inexistente", {}, [](TEtiqueta& e) { e.numeroLote = 777; }, {{"Informe o Lote!", 35}}},
        {"5 sem produto", {}, [](TEtiqueta& e) { e.codigoProduto = "  "; }, {{"Informe o Produto!", 35}}},
        {"6 zero peças antes dos limites de peças", {},
         [](TEtiqueta& e) { e.qtdPC = 0; e.validaQtdMinima = e.validaQtdMaxima = true; e.qtdPcMinima = 5; },
         {{"Informe a Quantidade de Peças!", 35}}},
        {"7 tara negativa", {}, [](TEtiqueta& e) { e.validaTara = true; e.tara = -0.1; },
         {{"Tara inválida, não pode ser negativa!", 30}}},
        {"8 peso zero", {}, [](TEtiqueta& e) { e.validaPeso = true; e.pesoLiquido = 0; },
         {{"Peso inválido!\rPeso 0(zerado)!", 30}}},
        {"9 abaixo do mínimo de peças", {}, [](TEtiqueta& e) { e.validaQtdMinima = true; e.qtdPcMinima = 12; },
         {{"Quantidade inferior à quantidade mínima exigida para cada caixa!\r( Mínimo: 12 )", 20}}},
        {"10 máximo 0 recusa toda caixa", {}, [](TEtiqueta& e) { e.validaQtdMaxima = true; e.qtdPcMaxima = 0; },
         {{"Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: 0 )", 20}}},
        {"11 item em pausa", "UPDATE kapro_pcp.item_tabela_pcp SET situacao = 'P' WHERE id_item_tabela_pcp = 10011", {},
         {{"Item em Pausa!", 35}}},
        {"11 item concluído", "UPDATE kapro_pcp.item_tabela_pcp SET situacao = 'C' WHERE id_item_tabela_pcp = 10011", {},
         {{"Item já concluído!", 35}}},
        {"11 produção manual", "UPDATE kapro_pcp.item_tabela_pcp SET quantidade_produzida = 3 WHERE id_item_tabela_pcp = 10011",
         {}, {{"Operação não permitida! Já existe lançamento de produção manual para este produto 1001 e OP 1001 !", 18}}},
        {"12 a caixa que atinge o programado fecha o item com ela",
         "UPDATE kapro_pcp.item_tabela_pcp SET quantidade_produzir = 100, tolerancia = 0 WHERE id_item_tabela_pcp = 10011",
         [this](TEtiqueta& e) { etiqueta("98", 5); e.OrdemProducaoGenerica = true; e.pesoLiquido = 5; }, {}, true},
        {"12 etiquetas canceladas não contam",
         "UPDATE kapro_pcp.item_tabela_pcp SET quantidade_produzir = 100, tolerancia = 0 WHERE id_item_tabela_pcp = 10011",
         [this](TEtiqueta& e) { etiqueta("48", 5); etiqueta("50", 5, 1); e.OrdemProducaoGenerica = true; e.pesoLiquido = 5; },
         {}, false},
        {"12 a primeira caixa do item não o fecha, mesmo acima do programado",
         "UPDATE kapro_pcp.item_tabela_pcp SET quantidade_produzir = 1, tolerancia = 0 WHERE id_item_tabela_pcp = 10011",
         [](TEtiqueta& e) { e.OrdemProducaoGenerica = true; e.pesoLiquido = 5; }, {}, false},
        {"12 por unidades com tolerância",
         "UPDATE kapro_pcp.item_tabela_pcp SET quantidade_produzir = 2, tolerancia = 50 WHERE id_item_tabela_pcp = 10011",
         [this](TEtiqueta& e) { etiqueta("1", 1); etiqueta("1", 1); etiqueta("1", 1); e.OrdemProducaoGenerica = true;
                                e.unidadeMedidaProduto = "U"; },
         {}, true},
        {"12 retorno acima do programado",
         "UPDATE kapro_pcp.item_tabela_pcp SET quantidade_produzir = 100, tolerancia = 0 WHERE id_item_tabela_pcp = 10011;" +
             retorno,
         [&](TEtiqueta& e) { etiqueta("96", 5); devolucao(e); e.pesoRetornoMateriaPrima = 5; e.OrdemProducaoGenerica = true; },
         {{"Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!", 35}}},
        {"13 peso fora dos limites", {},
         [](TEtiqueta& e) { e.validaPesoMinimoMaximo = true; e.pesoMinimo = 1; e.pesoMaximo = 2.5; },
         {{"Peso inválido!\rDeve estar entre 1.000 Kg e 2.500 Kg", 23}}},
        {"14 validade de hoje à meia-noite", {},
         [](TEtiqueta& e) { e.dataValidade = QDateTime(QDate::currentDate(), QTime(0, 0)); },
         {{"Data de Validade(" + hoje + ") inválida!!", 20}}},
        {"15 ordem não iniciada", {}, [](TEtiqueta& e) { e.utilizaRendimento = true; e.idTabelaPcp = 1002.0; },
         {{"Ordem de Produção não Iniciada pelo Controle de Produção!", 25}}},
        {"16 produto sem parâmetro de rendimento", {}, [](TEtiqueta& e) { e.utilizaRendimento = true; },
         {{"Rendimento ativado!!!\rProduto 1001 não possui \"parâmetro de rendimento\" cadastrado.\rProcesso abortado!", 25}}},
        {"16 com parâmetro de rendimento",
         "INSERT INTO kapro_pcp.familia VALUES (1, 'Traseiro'); INSERT INTO kapro_pcp.grupo VALUES (1, 'Cortes', 1);"
         "INSERT INTO kapro_pcp.familia_materia_prima VALUES (1, 50101);"
         "UPDATE kapro_ven.produto SET id_grupo = 1 WHERE sequencial_produto = 1",
         [](TEtiqueta& e) { e.utilizaRendimento = true; }, {}},
        {"17 saldo da recepção insuficiente", recepcao, [](TEtiqueta& e) { e.idRastreioOrigem = 7.0; },
         {{"Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: 10.00 Kg, Quantidade Produzida 8.00 Kg. "
           "Ordem de Recebimento 71 de 02/03/2026 ID. Rastreio: 7", 18}}},
        {"17 recepção em outra unidade nunca recusa", recepcao + ";UPDATE kapro_ven.produto SET codigo_unidade_medida = 'UN'",
         [](TEtiqueta& e) { e.idRastreioOrigem = 7.0; }, {}},
        {"18 retorno com a ordem não iniciada", retorno, [&](TEtiqueta& e) { devolucao(e); e.idTabelaPcp = 1002.0; },
         {{"Ordem de Produção não Iniciada pelo Controle de Produção!", 25}}},
        {"19 saldo de retorno suficiente", retorno, [&](TEtiqueta& e) { devolucao(e); e.pesoRetornoMateriaPrima = 5; }, {}},
        {"19 fala também depois de outra recusa", retorno, [&](TEtiqueta& e) { devolucao(e); e.numeroLote = 777; },
         {{"Informe o Lote!", 35},
          {"Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é necessário que exista ao menos "
           "5.000Kg lançados na Entrada da Produção !", 25}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("SAVEPOINT caso");
        if (!c.dados.isEmpty()) exec(c.dados);
        TEtiqueta e = trabalho();
        if (c.ajusta) c.ajusta(e);
        std::vector<Mensagem> mensagens;
        const ResultadoValidacao r = valida(e, mensagens);
        exec("ROLLBACK TO SAVEPOINT caso");
        EXPECT_EQ(r.valida, c.esperadas.empty());
        EXPECT_EQ(r.fechaItem, c.fechaItem);
        ASSERT_EQ(mensagens.size(), c.esperadas.size()) << (mensagens.empty() ? std::string() : mensagens[0].texto.toStdString());
        for (size_t i = 0; i < mensagens.size(); ++i) {
            EXPECT_EQ(mensagens[i].texto, c.esperadas[i].texto);
            EXPECT_EQ(mensagens[i].fonte, c.esperadas[i].fonte);
        }
    }
}
