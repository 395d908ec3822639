#pragma once

// The statements of the order and product selection of the station (program 4902): the
// candidate orders of a product, the order selector, the product as produced for an order
// item, the process product list, the product search and the production balance. Every value
// is a bound parameter; product codes go through LigaCodigoProduto.

#include <QStringList>

namespace kapro::db {
class Param;
}

namespace comandos {

// A product code bound as the statements compare it: the code when it is one (digits), Null
// otherwise, so text that is no code finds no product instead of failing the statement.
void LigaCodigoProduto(kapro::db::Param& p, const QString& codigo);

// Q_OrdemProducaoDefault — :codigo_empresa, :codigo_produto ("0" = every product), :data (the
// production day), :id_linha_producao, :id_processo (0 = any). Columns id_tabela_pcp (9-digit
// text), id_item_tabela_pcp, generica, id_linha_producao, data_etiqueta, prioridade,
// prioridade_producao, ordem.
QStringList OrdemProducaoDefault();
// Q_Prioridade_OP — :id_linha_producao, :codigo_produto, :id_processo.
QStringList PrioridadeOP();
// Q_OrdemProducao — the orders of the IN list under key 9 that carry :codigo_produto.
QStringList OrdemProducao();
// Q_CodigoBarra — :CODIGO_BARRA.
QStringList CodigoBarra();
// Q_DetalhesProduto — :ordem_producao, :id_item_tabela_pcp, :codigo_produto, :origem.
QStringList DetalhesProduto();
// The state of the located order for the product: :ordem_producao, :codigo_produto.
QStringList SituacaoOrdemProduto();
// Whether the product has a bar code (and uses pre-weighing): :CODIGO_PRODUTO.
QStringList CodigoEanProduto();
// A row when the latest blocking entry of the product's material blocks it: :CODIGO_PRODUTO.
QStringList ProdutoBloqueado();
// The domestic default slaughter destination, and the destination of a sales order
// (:ID_ORDEM_VENDA): UTILIZA_CONTROLE_PECA, DATA_PRODUCAO_DATA_ABATE.
QStringList DestinoPadrao();
QStringList DestinoOrdemVenda();

// What an order item produced: labels counted or weighed (:id_item_tabela_pcp), its planned
// quantity (:id_item_tabela_pcp, :codigo_produto), the item concluded, the order closed.
QStringList CaixasProduzidasItem();
QStringList PesoProduzidoItem();
QStringList QuantidadePlanejadaItem();
QStringList ConcluiItem();
QStringList EncerraOrdem();

// Q_SaldoProducao of the process product list — :id_tabela_pcp, :id_processo,
// :filtro_minha_estacao, :nome_computador; the sort orders are the optional blocks DESCRICAO,
// CODIGO_PRODUTO and MAIS_PRODUZIDO, all inactive here. It reads the items' production from the
// summary the database keeps with the labels and asks the order's state once.
QStringList SaldoProducaoProcesso();
// The same list as a plain statement over the labels with the order's state asked per item
// row: the reference the fast one must equal. Same parameters and sort-order blocks.
QStringList SaldoProducaoProcessoReferencia();
// The sort-order blocks of the list, in the order of its sort selector.
QStringList BlocosOrdemProdutosProcesso();

// The product search: :CODIGO_EMPRESA, :ID_LINHA_PRODUCAO and, with `porProcesso`,
// :ID_PROCESSO. Columns "Código", "Descrição", "Código de Barra", "Prioridade Produção".
QString PesquisaProduto(bool porProcesso);

// The production balance window: per item of :id_tabela_pcp and :sequencial_produto, the order,
// contract, client, unit, planned quantity and the production labels counted and weighed.
QStringList SaldoProducaoItens();

} // namespace comandos
