/*
 * Builds the SQL text of the production station's order, product and production-balance
 * statements, each returned as a list of lines or as one string, with colon parameters left for
 * the caller to bind. Helpers in the anonymous namespace compose shared fragments: the order and
 * period situation calls written through the dialect's routine naming, the shift-visibility test,
 * the zero-padded order id, the subselect over the IN list under key 9, and the column and sort
 * blocks of the process balance list. SaldoProducaoProcesso and SaldoProducaoProcessoReferencia
 * share those column and sort blocks and differ only in where the produced weight and label counts
 * come from. LigaCodigoProduto binds the product code that most of these statements cast to
 * numeric.
 */
#include "ComandosOrdem.h"

#include "EntradaProduto.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

namespace dialect = kapro::db::dialect;

namespace comandos {

namespace {

// The id is pasted in as raw SQL text, so callers pass a column expression such as
// t.id_tabela_pcp, not a bound value; dialect::routine supplies the routine's qualified name.
QString situacaoOrdem(const QString& id) {
    return dialect::routine("KAPRO_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.situacao_tabela_pcp") + "(" + id + ")";
}
QString situacaoHistorico(const QString& id) {
    return dialect::routine("KAPRO_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.situacao_historico") + "(" + id + ")";
}
// A NULL result from the routine is taken as 1, so an order counts as visible in the shift unless
// the routine returns another value; it must be used where the alias t is in scope.
QString visivelNoTurno() {
    return "COALESCE(" + dialect::routine("KAPRO_PCP.PKG_LINHA_PRODUCAO.visualizaOpTurno") +
           "(t.id_tabela_pcp, t.id_linha_producao, 'I'), 1) = 1";
}
// The order is running: started, with its current period in progress or in set-up.
QString ordemIniciada(const QString& id) {
    // The id expression appears in both calls, so it must be valid where the fragment lands, e.g.
    // it.id_tabela_pcp in SaldoProducaoProcessoReferencia.
    return situacaoOrdem(id) + " = 'Iniciada' AND " + situacaoHistorico(id) + " IN ('S', 'A')";
}
// Pads the order id with leading zeros to nine characters: id 4512 comes out as '000004512'. It
// needs the alias t.
const QString idNoveDigitos = "lpad(CAST(t.id_tabela_pcp AS varchar), 9, '0')";
// The order ids of the IN list under key 9, written as numbers or as text.
const QString listaOrdens =
    "(SELECT COALESCE(c.numero, CAST(c.caracter AS numeric)) FROM kapro.clausula_in c WHERE c.chave = 9)";

} // namespace

// The code is trimmed before the check and the bind, so " 1234 " is bound as "1234" when
// CodigoProdutoValido accepts it; otherwise the parameter is cleared instead of carrying the
// rejected text.
void LigaCodigoProduto(kapro::db::Param& p, const QString& codigo) {
    const QString c = codigo.trimmed();
    if (produto::CodigoProdutoValido(c))
        p.setAsString(c);
    else
        p.clear();
}

// Lists the line's candidate order items in two branches: the default orders, tagged 2, with no
// date filter and their parameters taken from :codigo_empresa; and the orders scheduled for :data,
// tagged 1, with parameters from the line's company through a LEFT JOIN, so a company without
// parameters counts as not using production control. Sorting by x.ordem first puts the day's
// scheduled orders ahead of the default ones, then order priority, then item priority.
QStringList OrdemProducaoDefault() {
    const QStringList colunas{
        "SELECT " + idNoveDigitos + " id_tabela_pcp, it.id_item_tabela_pcp,",
        "       CASE WHEN t.data_programacao IS NULL THEN 1 ELSE 0 END generica,",
        "       t.id_linha_producao, it.data_etiqueta, t.prioridade, it.prioridade_producao,"};
    // Shared by both branches. A :codigo_produto of '0' accepts any product, and an :id_processo
    // of 0 accepts any process; an item with no process matches only 0.
    const QStringList filtro{
        " WHERE t.situacao = 'A'",
        "   AND it.situacao = 'A'",
        "   AND t.id_linha_producao = :id_linha_producao",
        "   AND (CAST(:codigo_produto AS varchar) = '0' OR pr.codigo_produto = CAST(:codigo_produto AS numeric))",
        "   AND (:id_processo = 0 OR COALESCE(it.id_processo, 0) = :id_processo)"};
    // The union sits in a derived table so that the final ORDER BY can use the ordem tag and the
    // priority columns through x.
    QStringList sql{"SELECT /*PRG# 4902*/ x.*", "  FROM ("};
    sql << "-- Ordem de produção padrão" << colunas << "       2 ordem"
        << "  FROM kapro_pcp.tabela_pcp t"
        << "  JOIN kapro_pcp.item_tabela_pcp it ON it.id_tabela_pcp = t.id_tabela_pcp"
        << "  JOIN kapro_ven.produto pr ON pr.sequencial_produto = it.sequencial_produto"
        << "  JOIN kapro_pcp.parametros p ON p.codigo_empresa = :codigo_empresa" << filtro
        << "   AND (p.utiliza_controle_producao = 0 OR (" + ordemIniciada("t.id_tabela_pcp") + "))"
        << " UNION"
        << "-- Ordens programadas para o dia" << colunas << "       1 ordem"
        << "  FROM kapro_pcp.tabela_pcp t"
        << "  JOIN kapro_pcp.item_tabela_pcp it ON it.id_tabela_pcp = t.id_tabela_pcp"
        << "  JOIN kapro_ven.produto pr ON pr.sequencial_produto = it.sequencial_produto"
        << "  JOIN kapro_pcp.linha_producao l ON l.id_linha_producao = t.id_linha_producao"
        << "  LEFT JOIN kapro_pcp.parametros p ON p.codigo_empresa = l.codigo_empresa" << filtro
        << "   AND t.data_programacao = :data"
        << "   AND (COALESCE(p.utiliza_controle_producao, 0) = 0 OR (" + ordemIniciada("t.id_tabela_pcp") + "))"
        << "       ) x"
        << " ORDER BY x.ordem, x.prioridade, x.prioridade_producao";
    return sql;
}

// Unlike OrdemProducaoDefault, the product is mandatory here, since there is no '0' shortcut. The
// data column falls back to the server's current day when the item has no label date, and ORDER BY
// 3 sorts by that column, so among equal priorities the earlier day comes first.
QStringList PrioridadeOP() {
    return {"SELECT /*PRG# 4902*/ " + idNoveDigitos + " id_tabela_pcp, t.prioridade,",
            "       COALESCE(date_trunc('day', it.data_etiqueta), date_trunc('day', " + dialect::serverTime() +
                ")) data,",
            "       it.id_item_tabela_pcp, CASE WHEN t.data_programacao IS NULL THEN 1 ELSE 0 END generica,",
            "       it.data_etiqueta, t.descricao",
            "  FROM kapro_pcp.tabela_pcp t",
            "  JOIN kapro_pcp.item_tabela_pcp it ON it.id_tabela_pcp = t.id_tabela_pcp",
            "  JOIN kapro_ven.produto pr ON pr.sequencial_produto = it.sequencial_produto",
            "  JOIN kapro_pcp.linha_producao l ON l.id_linha_producao = t.id_linha_producao",
            "  LEFT JOIN kapro_pcp.parametros p ON p.codigo_empresa = l.codigo_empresa",
            " WHERE t.situacao = 'A'",
            "   AND it.situacao = 'A'",
            "   AND t.id_linha_producao = :id_linha_producao",
            "   AND pr.codigo_produto = CAST(:codigo_produto AS numeric)",
            "   AND (:id_processo = 0 OR COALESCE(it.id_processo, 0) = :id_processo)",
            "   AND " + visivelNoTurno(),
            "   AND (COALESCE(p.utiliza_controle_producao, 0) = 0 OR (" + ordemIniciada("t.id_tabela_pcp") + "))",
            " ORDER BY t.prioridade, it.prioridade_producao, 3"};
}

// The inner query gathers the product's items, apart from those in situation 'C', across the
// orders of the IN list and numbers them with row_number by order then item priority. The outer
// filter keeps every row on a line with permite_selecionar_op = 1, but only posicao 1 elsewhere.
// Because the numbering runs before the date and shift filters, if the top-ranked item's order is
// scheduled after today or hidden in the shift, such a line gets no row. The pallet unit 'C' is
// shown as 'Cx', any other as 'Kg'.
QStringList OrdemProducao() {
    return {"SELECT /*PRG# 4902*/ t.id_tabela_pcp, t.id_tabela_pcp || ' - ' || COALESCE(t.descricao, '') descricao,",
            "       t.operacao, x.id_item_tabela_pcp, x.situacao, x.codigo_produto, x.prioridade_producao,",
            "       x.codigo_almoxarifado, x.imprime_etiqueta_pallet, x.id_layout_etiqueta_pallet,",
            "       x.quantidade_produzida_pallet, x.unidade_produzida_pallet, x.enderecar_automaticamente,",
            "       x.id_endereco_almoxarifado, x.permite_selecionar_op, x.pallet_distinto, x.exige_etiqueta_interna",
            "  FROM (SELECT it.id_item_tabela_pcp, it.situacao, pr.codigo_produto, it.prioridade_producao,",
            "               it.id_tabela_pcp, m.codigo_almoxarifado, it.imprime_etiqueta_pallet,",
            "               it.id_layout_etiqueta_pallet, it.quantidade_produzida_pallet,",
            "               CASE WHEN it.unidade_produzida_pallet = 'C' THEN 'Cx' ELSE 'Kg' END unidade_produzida_pallet,",
            "               COALESCE(it.enderecar_automaticamente, 0) enderecar_automaticamente,",
            "               it.id_endereco_almoxarifado, l.permite_selecionar_op, it.pallet_distinto,",
            "               d.exige_etiqueta_interna,",
            "               row_number() OVER (ORDER BY t.prioridade, it.prioridade_producao) posicao",
            "          FROM kapro_pcp.item_tabela_pcp it",
            "          JOIN kapro_pcp.tabela_pcp t ON t.id_tabela_pcp = it.id_tabela_pcp",
            "          JOIN kapro_ven.produto pr ON pr.sequencial_produto = it.sequencial_produto",
            "          JOIN kapro_mat.material m ON m.codigo_material = pr.codigo_material",
            "          JOIN kapro_pcp.linha_producao l ON l.id_linha_producao = t.id_linha_producao",
            "          LEFT JOIN kapro_ven.ordem_venda ov ON ov.id_ordem_venda = t.id_ordem_venda",
            "          LEFT JOIN kapro_pec.destino_abate d ON d.id_destino_abate = ov.id_destino_abate",
            "         WHERE pr.codigo_produto = CAST(:codigo_produto AS numeric)",
            "           AND it.id_tabela_pcp IN " + listaOrdens,
            "           AND it.situacao <> 'C') x",
            "  JOIN kapro_pcp.tabela_pcp t ON t.id_tabela_pcp = x.id_tabela_pcp",
            // A line that does not let the operator choose gets the top priority only.
            " WHERE (x.permite_selecionar_op = 1 OR x.posicao = 1)",
            "   AND t.id_tabela_pcp IN " + listaOrdens,
            "   AND t.data_programacao <= date_trunc('day', " + dialect::serverTime() + ")",
            "   AND " + visivelNoTurno(),
            " ORDER BY t.prioridade, x.prioridade_producao"};
}

// Resolves a scanned EAN to its product code; an EAN stored for several products gives one row
// each.
QStringList CodigoBarra() {
    return {"SELECT /*PRG# 4902*/ CODIGO_PRODUTO", "  FROM KAPRO_VEN.PRODUTO P, KAPRO_VEN.PRODUTO_EAN E",
            " WHERE P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO", "   AND E.CODIGO_EAN = :CODIGO_BARRA"};
}

// The product row comes back even without an order item, since the item and order are LEFT JOINed
// and match only on :ordem_producao and :id_item_tabela_pcp. quantidade_produzir includes the
// tolerance: 1000 at 5% gives 1050. The expiry date counts from the label date when
// calcula_validade_sobre is 'E' or NULL, otherwise from the slaughter date. limite_peso is 0
// without gross weight, 10% of it for origin 'T', the item's minimum or gross weight less the
// line's variation when an item matched (20 kg at 5% gives 19), and 30% otherwise. The origin
// filter falls back to the line's origin when no order matched.
QStringList DetalhesProduto() {
    return {
        "SELECT /*PRG# 4902*/ p.sequencial_produto, p.codigo_produto, p.descricao, p.codigo_barra, p.id_embalagem,",
        "       p.permite_peso_padrao, p.tipo_peso_padrao, p.valida_producao_peso_padrao,",
        "       p.variacao_peso_padrao_minimo, p.variacao_peso_padrao_maximo,",
        "       p.quantidade_embalagem, p.embalagem_individual, COALESCE(p.embalagem_coletiva, 0) embalagem_coletiva,",
        "       p.especie_volume, p.peso_liquido, COALESCE(p.peso_bruto, 0) peso_bruto,",
        "       p.tipo_classificacao, p.utiliza_gancheira, p.tara_gancheira, p.tara_carretilha,",
        "       m.id_layout_exp, l.origem,",
        "       i.id_tabela_pcp, i.id_item_tabela_pcp, COALESCE(t.id_ordem_venda, i.id_ordem_venda) id_ordem_venda,",
        "       i.sequencial_pedido, i.data_producao, t.operacao,",
        "       COALESCE(i.qtd_minima_pecas, 0) qtd_minima_pecas, COALESCE(i.qtd_maxima_pecas, 0) qtd_maxima_pecas,",
        "       i.quantidade_produzir + i.quantidade_produzir * COALESCE(i.tolerancia, 0) / 100 quantidade_produzir,",
        "       COALESCE(i.dias_validade, p.dias_validade) dias_validade,",
        "       CASE WHEN COALESCE(p.calcula_validade_sobre, 'E') = 'E' THEN i.data_etiqueta ELSE i.data_abate END",
        "         + COALESCE(i.dias_validade, p.dias_validade) * interval '1 day' data_validade,",
        "       COALESCE(i.imprime_validade, 1) imprime_validade,",
        "       COALESCE(i.tipo_unidade_medida, 'U') tipo_unidade_medida,",
        "       COALESCE(i.limite_minimo_peso, 0) limite_minimo_peso, COALESCE(i.limite_maximo_peso, 0) limite_maximo_peso,",
        "       pl.numero_lote, pl.operacao operacao_lote, i.id_parametro_lote,",
        "       COALESCE(i.tara_ordem_producao, 0) tara_ordem_producao, i.tara_embalagem tara_embalagem_Ordem,",
        "       COALESCE(i.id_idioma, le.id_idioma) id_idioma,",
        "       i.data_etiqueta, i.data_abate, i.dias_congelamento, i.sexo,",
        "       CASE WHEN COALESCE(p.peso_bruto, 0) = 0 THEN 0",
        "            WHEN COALESCE(t.origem, l.origem) = 'T' THEN p.peso_bruto * 0.10",
        "            WHEN i.id_item_tabela_pcp IS NOT NULL",
        "              THEN COALESCE(NULLIF(i.limite_minimo_peso, 0),",
        "                            p.peso_bruto - p.peso_bruto * COALESCE(l.percentual_variacao_embalagem, 0) / 100)",
        "            ELSE p.peso_bruto * 0.30 END limite_peso,",
        "       le.ativo,",
        "       COALESCE(t.lote_abate_etiqueta, 0) LOTE_ABATE_ETIQUETA,",
        "       CASE WHEN t.operacao = 'P' AND (p.exige_etiqueta_interna = 1 OR d.exige_etiqueta_interna = 1)",
        "            THEN 1 ELSE 0 END EXIGE_ETIQUETA_INTERNA,",
        "       COALESCE(pp.retorno_mp_etiqueta_por_peca, 0) retorno_mp_etiqueta_por_peca",
        "  FROM kapro_ven.produto p",
        "  LEFT JOIN kapro_ven.linha l ON l.codigo_linha = p.codigo_linha",
        "  LEFT JOIN kapro_mat.material m ON m.codigo_material = p.codigo_material",
        "  LEFT JOIN kapro_ven.layout_exp le ON le.id_layout_exp = m.id_layout_exp",
        "  LEFT JOIN (kapro_pcp.item_tabela_pcp i",
        "             JOIN kapro_pcp.tabela_pcp t ON t.id_tabela_pcp = i.id_tabela_pcp)",
        "         ON i.sequencial_produto = p.sequencial_produto",
        "        AND i.id_tabela_pcp = :ordem_producao",
        "        AND i.id_item_tabela_pcp = :id_item_tabela_pcp",
        "  LEFT JOIN kapro_pcp.parametro_lote pl ON pl.id_parametro_lote = i.id_parametro_lote",
        "  LEFT JOIN kapro_ven.ordem_venda ov ON ov.id_ordem_venda = COALESCE(t.id_ordem_venda, i.id_ordem_venda)",
        "  LEFT JOIN kapro_pec.destino_abate d ON d.id_destino_abate = ov.id_destino_abate",
        "  LEFT JOIN kapro_pcp.parametros_produto pp ON pp.sequencial_produto = p.sequencial_produto",
        "        AND pp.codigo_empresa = COALESCE(t.codigo_empresa, " +
            dialect::routine("KAPRO.PKG_KAPRO.Get_Empresa") + "())",
        " WHERE p.codigo_produto = CAST(:codigo_produto AS numeric)",
        "   AND COALESCE(t.origem, l.origem) = :origem"};
}

// One row per item of the product in the order, lowest prioridade_producao first; data_abate falls
// back to the server time when the item has none.
QStringList SituacaoOrdemProduto() {
    return {"SELECT /*PRG# 4902*/ t.situacao, t.operacao, COALESCE(it.data_abate, " + dialect::serverTime() +
                ") data_abate,",
            "       it.imprimir_data_abate_reprocesso",
            "  FROM kapro_pcp.tabela_pcp t, kapro_pcp.item_tabela_pcp it, kapro_ven.produto pr",
            " WHERE t.id_tabela_pcp = it.id_tabela_pcp",
            "   AND pr.sequencial_produto = it.sequencial_produto",
            "   AND t.id_tabela_pcp = :ordem_producao",
            "   AND pr.codigo_produto = CAST(:codigo_produto AS numeric)",
            " ORDER BY it.prioridade_producao"};
}

// The join with PRODUTO_EAN gives one row per EAN of the product and none when it has no EAN.
QStringList CodigoEanProduto() {
    return {"SELECT /*PRG# 4902*/ CODIGO_PRODUTO , UTILIZA_PRE_PESAGEM  FROM KAPRO_VEN.PRODUTO P, KAPRO_VEN.PRODUTO_EAN E  ",
            " WHERE P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO ",
            "   AND P.CODIGO_PRODUTO     = CAST(:CODIGO_PRODUTO AS numeric) "};
}

// Only the newest history entry of the product's material is examined, and a row comes back only
// when that entry has TIPO 'B'; an older 'B' followed by any other type yields no row.
QStringList ProdutoBloqueado() {
    return {"SELECT /*PRG# 4902*/ H.TIPO",
            "  FROM KAPRO_MAT.HISTORICO_BLOQUEIO_MATERIAL H",
            " WHERE H.ID_HISTORICO_BLOQUEIO_MATERIAL =",
            "       (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO_MATERIAL)",
            "          FROM KAPRO_MAT.HISTORICO_BLOQUEIO_MATERIAL H2, KAPRO_VEN.PRODUTO P",
            "         WHERE H2.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
            "           AND P.CODIGO_PRODUTO = CAST(:CODIGO_PRODUTO AS numeric))",
            "   AND H.TIPO = 'B'"};
}

// Takes no parameters: it reads the domestic-market destinations of type 'D', one row each.
QStringList DestinoPadrao() {
    return {"SELECT /*PRG# 4902*/ UTILIZA_CONTROLE_PECA ,DATA_PRODUCAO_DATA_ABATE FROM KAPRO_PEC.DESTINO_ABATE DA "
            "WHERE DA.MERCADO_INTERNO = 1 AND DA.TIPO_DESTINO = 'D'"};
}

// No row when the sales order does not exist or names no slaughter destination.
QStringList DestinoOrdemVenda() {
    return {"SELECT /*PRG# 4902*/ DA.UTILIZA_CONTROLE_PECA , DA.DATA_PRODUCAO_DATA_ABATE",
            "  FROM KAPRO_PEC.DESTINO_ABATE DA, KAPRO_VEN.ORDEM_VENDA OV",
            " WHERE OV.ID_DESTINO_ABATE = DA.ID_DESTINO_ABATE", "   AND OV.ID_ORDEM_VENDA = :ID_ORDEM_VENDA"};
}

// Counts only entries flagged producao = 1 for the item; an item without any gives 0.
QStringList CaixasProduzidasItem() {
    return {"SELECT /*PRG# 4902*/ count(*) produzido", "  FROM kapro_pcp.lote_entrada l",
            " WHERE l.id_item_tabela_pcp = :id_item_tabela_pcp", "   AND l.producao = 1"};
}

// The same entries as CaixasProduzidasItem, summed by weight; COALESCE turns an empty sum into 0.
QStringList PesoProduzidoItem() {
    return {"SELECT /*PRG# 4902*/ COALESCE(sum(l.peso), 0) produzido", "  FROM kapro_pcp.lote_entrada l",
            " WHERE l.id_item_tabela_pcp = :id_item_tabela_pcp", "   AND l.producao = 1"};
}

// The product condition makes the item and the product agree; an item of another product returns
// no row rather than 0.
QStringList QuantidadePlanejadaItem() {
    return {"SELECT /*PRG# 4902*/ COALESCE(i.quantidade_produzir, 0) planejado",
            "  FROM kapro_pcp.item_tabela_pcp i, kapro_ven.produto p",
            " WHERE i.id_item_tabela_pcp = :id_item_tabela_pcp", "   AND p.sequencial_produto = i.sequencial_produto",
            "   AND p.codigo_produto = CAST(:codigo_produto AS numeric)"};
}

// Marks the item with situation 'C', which OrdemProducao skips and colunasSaldo reports as 100
// percent; with a mismatched sequencial_produto nothing is updated.
QStringList ConcluiItem() {
    return {" update /*PRG# 4902*/ kapro_pcp.item_tabela_pcp ", "    set situacao = 'C' ",
            "  where id_item_tabela_pcp = :id_item_tabela_pcp ", "    and sequencial_produto = :sequencial_produto "};
}

// The procedure's single parameter is named id_tabela_pcp, so the caller binds the order id under
// that name.
QStringList EncerraOrdem() {
    return {dialect::callProcedure("KAPRO_PCP.PKG_TABELA_PCP.ENCERRA_ORDEM_PRODUCAO", {"id_tabela_pcp"})};
}

// These names match the markers of the three sort blocks in ordemPorBlocos.
QStringList BlocosOrdemProdutosProcesso() { return {"DESCRICAO", "CODIGO_PRODUTO", "MAIS_PRODUZIDO"}; }

namespace {

// Columns of the process product list over the item `it`, the product `pr` and the item's
// produced weight and labels in `produzido` and `caixas`.
QStringList colunasSaldo(const QString& produzido, const QString& caixas) {
    // Weight to produce: a quantity in unit 'P' already is a weight; any other is multiplied by
    // the gross weight and rounded, so 50 pieces of 20.5 give 1025.
    const QString pesoProduzir = "CASE WHEN it.tipo_unidade_medida = 'P' THEN it.quantidade_produzir"
                                 " ELSE round(it.quantidade_produzir * pr.peso_bruto) END";
    // produzido and caixas are pasted into several columns, so each must be a valid expression
    // over the caller's FROM. Pieces are 0 without gross weight, the quantity itself for unit 'U',
    // otherwise quantity over gross weight, rounded. The percentage is 100 for a concluded item; a
    // zero weight to produce divides by 1 instead, and 512.5 of 1025 gives 50.00. The text column
    // renders both weights with the server's group and decimal separators, followed by ' KG'.
    return {"SELECT /*PRG# 4902*/ pr.codigo_produto, pr.descricao, pr.codigo_unidade_medida, it.quantidade_produzir,",
            "       " + produzido + " peso_produzido,",
            "       " + caixas + " caixas,",
            "       " + pesoProduzir + " peso_produzir,",
            "       CASE WHEN COALESCE(pr.peso_bruto, 0) = 0 THEN 0",
            "            WHEN it.tipo_unidade_medida = 'U' THEN it.quantidade_produzir",
            "            ELSE round(it.quantidade_produzir / pr.peso_bruto) END pecas_produzir,",
            "       CASE WHEN it.situacao = 'C' THEN 100",
            "            ELSE round(" + produzido + " / CASE WHEN (" + pesoProduzir + ") = 0 THEN 1 ELSE (" +
                pesoProduzir + ") END * 100, 2) END percentual_produzido,",
            "       to_char(" + produzido + ", 'FM999G990D0') || ' / ' || to_char(" + pesoProduzir +
                ", 'FM999G990D0') || ' KG' descricao_percentual"};
}

// A :filtro_minha_estacao of 0 turns the filter off; otherwise the item's product must be linked
// to a terminal of type 'S' whose scale parameter names the station :nome_computador. It needs the
// alias it.
const QStringList filtroMinhaEstacao{
    "   AND (:filtro_minha_estacao = 0",
    "        OR EXISTS (SELECT 1",
    "                     FROM kapro_pcp.linha_proc_terminal_produto ltp",
    "                     JOIN kapro_pcp.linha_producao_proc_terminal lt",
    "                       ON lt.id_linha_producao_proc_term = ltp.id_linha_producao_proc_term",
    "                     JOIN kapro_pcp.parametro_balanca pb ON pb.id_parametro_balanca = lt.id_parametro_balanca",
    "                    WHERE ltp.sequencial_produto = it.sequencial_produto",
    "                      AND lt.tipo = 'S'",
    "                      AND pb.estacao = :nome_computador))"};

QStringList ordemPorBlocos() {
    return {" ORDER BY", "/*DESCRICAO(R) pr.descricao, pr.codigo_produto DESCRICAO(R)*/",
            "/*CODIGO_PRODUTO(R) pr.codigo_produto CODIGO_PRODUTO(R)*/",
            "/*MAIS_PRODUZIDO(R) peso_produzido DESC, pr.codigo_produto MAIS_PRODUZIDO(R)*/"};
}

} // namespace

// Reads the pre-aggregated totals of resumo_producao_item. The subquery o yields the order only
// when it is active and started, so any other order gives an empty list; an item with no totals
// shows weight 0 and, like a count of 0, one label.
QStringList SaldoProducaoProcesso() {
    QStringList sql = colunasSaldo("COALESCE(r.peso, 0)", "CASE WHEN COALESCE(r.caixas, 0) = 0 THEN 1 ELSE r.caixas END");
    sql << "  FROM (SELECT t.id_tabela_pcp"
        << "          FROM kapro_pcp.tabela_pcp t"
        << "         WHERE t.id_tabela_pcp = :id_tabela_pcp"
        << "           AND t.situacao = 'A'"
        << "           AND " + ordemIniciada("t.id_tabela_pcp") + ") o"
        << "  JOIN kapro_pcp.item_tabela_pcp it ON it.id_tabela_pcp = o.id_tabela_pcp"
        << "  JOIN kapro_ven.produto pr ON pr.sequencial_produto = it.sequencial_produto"
        << "  LEFT JOIN kapro_pcp.resumo_producao_item r ON r.id_item_tabela_pcp = it.id_item_tabela_pcp"
        << " WHERE it.id_processo = :id_processo" << filtroMinhaEstacao << ordemPorBlocos();
    return sql;
}

// Aggregates lote_entrada directly instead. Through the LEFT JOIN, count(1) gives 1 for an item
// with no entries, matching the minimum of 1 in SaldoProducaoProcesso, while the sum gives 0. The
// GROUP BY lists every column that colunasSaldo reads outside the aggregates.
QStringList SaldoProducaoProcessoReferencia() {
    QStringList sql = colunasSaldo("COALESCE(sum(l.peso), 0)", "count(1)");
    sql << "  FROM kapro_pcp.tabela_pcp t"
        << "  JOIN kapro_pcp.item_tabela_pcp it ON it.id_tabela_pcp = t.id_tabela_pcp"
        << "  JOIN kapro_ven.produto pr ON pr.sequencial_produto = it.sequencial_produto"
        << "  LEFT JOIN kapro_pcp.lote_entrada l ON l.id_item_tabela_pcp = it.id_item_tabela_pcp"
        << " WHERE it.id_processo = :id_processo"
        << "   AND t.situacao = 'A'"
        << "   AND it.id_tabela_pcp = :id_tabela_pcp" << filtroMinhaEstacao
        << "   AND " + ordemIniciada("it.id_tabela_pcp")
        << " GROUP BY it.id_item_tabela_pcp, pr.codigo_produto, pr.descricao, pr.codigo_unidade_medida,"
        << "          it.quantidade_produzir, it.tipo_unidade_medida, it.situacao, pr.peso_bruto"
        << ordemPorBlocos();
    return sql;
}

// Returns one newline-separated string with upper-case parameters. porProcesso adds the
// :ID_PROCESSO condition to both branches through comum. The first branch reaches the parameters
// through P.ID_TABELA_PCP and asks only for a started order; the second restricts to
// :ID_LINHA_PRODUCAO and asks for the full started-and-running test. DISTINCT drops rows repeated
// across the branches; a product with several EANs still gives one row per EAN. Products whose
// material's newest block history entry has TIPO 'B' are left out, the same test as
// ProdutoBloqueado.
QString PesquisaProduto(bool porProcesso) {
    const QString processo = porProcesso ? "   AND I.ID_PROCESSO = :ID_PROCESSO\n" : QString();
    const QString colunas = "SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO, E.CODIGO_EAN, I.PRIORIDADE_PRODUCAO, PR.CODIGO_MATERIAL\n";
    const QString comum =
        "   AND I.ID_TABELA_PCP = T.ID_TABELA_PCP\n"
        "   AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
        "   AND E.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO\n"
        "   AND L.CODIGO_LINHA = PR.CODIGO_LINHA\n"
        "   AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "   AND P.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
        "   AND T.SITUACAO = 'A'\n"
        "   AND I.SITUACAO = 'A'\n" +
        processo;
    return " SELECT /*PRG# 4902*/ DISTINCT TMP.CODIGO_PRODUTO \"Código\", TMP.DESCRICAO \"Descrição\",\n"
           "        TMP.CODIGO_EAN \"Código de Barra\", TMP.PRIORIDADE_PRODUCAO \"Prioridade Produção\"\n"
           "   FROM (\n" +
           colunas +
           "  FROM KAPRO_PCP.PARAMETROS P, KAPRO_PCP.TABELA_PCP T, KAPRO_PCP.ITEM_TABELA_PCP I,\n"
           "       KAPRO_VEN.PRODUTO PR, KAPRO_VEN.PRODUTO_EAN E, KAPRO_VEN.LINHA L\n"
           " WHERE P.ID_TABELA_PCP = T.ID_TABELA_PCP\n" +
           comum + "   AND (P.UTILIZA_CONTROLE_PRODUCAO = 0 OR " + situacaoOrdem("T.ID_TABELA_PCP") +
           " = 'Iniciada')\n"
           " UNION\n" +
           colunas +
           "  FROM KAPRO_PCP.PARAMETROS P, KAPRO_PCP.TABELA_PCP T, KAPRO_PCP.ITEM_TABELA_PCP I,\n"
           "       KAPRO_VEN.PRODUTO PR, KAPRO_VEN.PRODUTO_EAN E, KAPRO_VEN.LINHA L, KAPRO_PCP.LINHA_PRODUCAO LP\n"
           " WHERE T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO\n"
           "   AND LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO\n"
           "   AND LP.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n" +
           comum + "   AND (COALESCE(P.UTILIZA_CONTROLE_PRODUCAO, 0) = 0 OR (" + ordemIniciada("T.ID_TABELA_PCP") +
           "))\n"
           "        ) TMP\n"
           "  WHERE NOT EXISTS (SELECT 1\n"
           "                      FROM KAPRO_MAT.HISTORICO_BLOQUEIO_MATERIAL H\n"
           "                     WHERE H.CODIGO_MATERIAL = TMP.CODIGO_MATERIAL\n"
           "                       AND H.TIPO = 'B'\n"
           "                       AND H.ID_HISTORICO_BLOQUEIO_MATERIAL =\n"
           "                           (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO_MATERIAL)\n"
           "                              FROM KAPRO_MAT.HISTORICO_BLOQUEIO_MATERIAL H2\n"
           "                             WHERE H2.CODIGO_MATERIAL = TMP.CODIGO_MATERIAL))\n"
           "  ORDER BY \"Prioridade Produção\"";
}

// One row per item of the product in the order, in item id order. Contract and client text are
// NULL when absent instead of a bare ' - '; labels and weight come from correlated subqueries over
// entries flagged producao = 1, giving 0 for an item with none.
QStringList SaldoProducaoItens() {
    return {"SELECT /*PRG# 4902*/ t.id_tabela_pcp,",
            "       CASE WHEN c.id_contrato IS NULL THEN NULL ELSE c.id_contrato || ' - ' || COALESCE(c.descricao, '') END contrato,",
            "       CASE WHEN cl.codigo_cliente IS NULL THEN NULL ELSE cl.codigo_cliente || ' - ' || cl.razao_social END cliente,",
            "       COALESCE(i.tipo_unidade_medida, 'U') tipo_unidade_medida,",
            "       COALESCE(i.quantidade_produzir, 0) quantidade_produzir,",
            "       (SELECT count(*) FROM kapro_pcp.lote_entrada l",
            "         WHERE l.producao = 1 AND l.sequencial_produto = i.sequencial_produto",
            "           AND l.id_tabela_pcp = t.id_tabela_pcp AND l.id_item_tabela_pcp = i.id_item_tabela_pcp) caixas,",
            "       (SELECT COALESCE(sum(l.peso), 0) FROM kapro_pcp.lote_entrada l",
            "         WHERE l.producao = 1 AND l.sequencial_produto = i.sequencial_produto",
            "           AND l.id_tabela_pcp = t.id_tabela_pcp AND l.id_item_tabela_pcp = i.id_item_tabela_pcp) peso",
            "  FROM kapro_pcp.item_tabela_pcp i",
            "  JOIN kapro_pcp.tabela_pcp t ON t.id_tabela_pcp = i.id_tabela_pcp",
            "  LEFT JOIN kapro_pcp.contrato c ON c.id_contrato = t.id_contrato",
            "  LEFT JOIN kapro_fin.cliente cl ON cl.codigo_cliente = c.codigo_cliente",
            " WHERE t.id_tabela_pcp = :id_tabela_pcp",
            "   AND i.sequencial_produto = :sequencial_produto",
            " ORDER BY i.id_item_tabela_pcp"};
}

} // namespace comandos
