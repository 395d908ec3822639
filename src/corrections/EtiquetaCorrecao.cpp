/*
 * Reads one stored production label, with everything the correction commands check, in a single
 * statement joined across product, material, lot parameter, order item, layouts and order, and
 * copies the row into an EtiquetaCorrecao. A second lookup turns a typed box number into a label
 * id, so that a command can then read the label again only by that id. Both statements run on the
 * main database connection and bind their inputs as parameters rather than building them into the
 * text.
 */
#include "EtiquetaCorrecao.h"

#include "common/U_KAPRO.h"
#include "platform/db/Query.h"

using kapro::db::Query;

// Returns nothing when no row has the id; otherwise only the first row is read and the query is
// closed before the label is returned.
std::optional<EtiquetaCorrecao> LeEtiquetaCorrecao(double idLoteEntrada) {
    Query q(BancoPrincipal);
    // segundos_etiqueta is measured on the server's clock and floored, so a label stored 4.9
    // seconds ago reads as 4. The active flag follows whichever layout id COALESCE chose (the
    // item's when it has one, else the material's). The secondary layout is returned only when its
    // own layout is active, else Null.
    q.setSql(QStringList{
        "SELECT /*PRG# 4902*/ l.id_lote_entrada, l.numero_caixa, l.id_tabela_pcp, l.id_item_tabela_pcp, l.id_pallet,",
        "       l.estorno, l.expedido, l.cancelado, l.segunda_via, l.data_etiqueta, coalesce(l.peso, 0) peso,",
        "       floor(EXTRACT(EPOCH FROM (kapro.data_hora_servidor() - l.data_etiqueta))) segundos_etiqueta,",
        "       COALESCE(t.origem, pl.origem) origem, to_char(p.codigo_produto, 'FM00000000') codigo_produto,",
        "       coalesce(p.utiliza_pre_pesagem, 0) utiliza_pre_pesagem,",
        "       coalesce(p.imprimir_etiqueta_producao, 0) imprimir_etiqueta_producao,",
        "       coalesce(i.imprime_etiqueta_pallet, 0) imprime_etiqueta_pallet,",
        "       COALESCE(i.id_layout_exp, m.id_layout_exp) id_layout_exp,",
        "       CASE WHEN i.id_layout_exp IS NOT NULL THEN li.ativo ELSE lm.ativo END ativo,",
        "       CASE WHEN ls.ativo = 1 THEN i.id_layout_exp_secundario END id_layout_exp_secundario,",
        "       coalesce(i.id_idioma, l.id_idioma) id_idioma,",
        "       t.situacao situacao_ordem, t.data_encerramento,",
        "       (SELECT count(1) FROM kapro_pcp.producao_automatica pa",
        "         WHERE pa.id_lote_entrada = l.id_lote_entrada AND pa.id_pre_etiqueta IS NOT NULL) possui_pre_etiqueta",
        "  FROM kapro_pcp.lote_entrada l",
        "  JOIN kapro_ven.produto p ON p.sequencial_produto = l.sequencial_produto",
        "  LEFT JOIN kapro_mat.material m ON m.codigo_material = p.codigo_material",
        "  LEFT JOIN kapro_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote",
        "  LEFT JOIN kapro_pcp.item_tabela_pcp i ON i.id_item_tabela_pcp = l.id_item_tabela_pcp",
        "  LEFT JOIN kapro_ven.layout_exp li ON li.id_layout_exp = i.id_layout_exp",
        "  LEFT JOIN kapro_ven.layout_exp lm ON lm.id_layout_exp = m.id_layout_exp",
        "  LEFT JOIN kapro_ven.layout_exp ls ON ls.id_layout_exp = i.id_layout_exp_secundario",
        "  LEFT JOIN kapro_pcp.tabela_pcp t ON t.id_tabela_pcp = l.id_tabela_pcp",
        " WHERE l.id_lote_entrada = :id_lote_entrada"});
    // The id is bound as a float because label ids are carried as doubles throughout.
    q.paramByName("id_lote_entrada").setAsFloat(idLoteEntrada);
    q.open();
    if (q.eof()) return std::nullopt;
    auto f = [&q](const char* c) { return q.fieldByName(c); };
    EtiquetaCorrecao e;
    e.idLoteEntrada = f("id_lote_entrada").asFloat();
    e.numeroCaixa = f("numero_caixa").asString().trimmed();
    e.idTabelaPcp = f("id_tabela_pcp").value();
    e.idItemTabelaPcp = f("id_item_tabela_pcp").value();
    e.idPallet = f("id_pallet").value();
    e.codigoProduto = f("codigo_produto").asString();
    e.peso = f("peso").asFloat();
    e.origem = f("origem").asString().trimmed();
    // These stored flags count as set for any nonzero value, while the product and item flags
    // below need exactly 1.
    e.estornada = f("estorno").asInteger() != 0;
    e.expedida = f("expedido").asInteger() != 0;
    e.cancelada = f("cancelado").asInteger() != 0;
    e.segundaVia = f("segunda_via").asInteger() != 0;
    e.prePesagem = f("utiliza_pre_pesagem").asInteger() == 1;
    e.imprimeEtiquetaProduto = f("imprimir_etiqueta_producao").asInteger() == 1;
    e.itemPaletizado = f("imprime_etiqueta_pallet").asInteger() == 1;
    // Any automatic production row of this label that carries a pre-label marks it.
    e.possuiPreEtiqueta = f("possui_pre_etiqueta").asInteger() > 0;
    e.idLayoutExp = f("id_layout_exp").value();
    e.idLayoutExpSecundario = f("id_layout_exp_secundario").value();
    e.layoutAtivo = f("ativo").value();
    e.idIdioma = f("id_idioma").value();
    e.situacaoOrdem = f("situacao_ordem").asString();
    // Closed when the order has an end date, or has a status other than "A". For example, status
    // "E" with no end date is closed, and so is status "A" with an end date. A label with no order
    // (both Null) counts as open.
    e.ordemEncerrada = !f("data_encerramento").isNull() || (!f("situacao_ordem").isNull() && e.situacaoOrdem != "A");
    e.dataEtiqueta = f("data_etiqueta").asDateTime();
    e.segundosEtiqueta = f("segundos_etiqueta").asInteger();
    q.close();
    return e;
}

double IdEtiquetaPorNumero(const QString& numeroCaixa) {
    // A blank or whitespace-only number returns 0 without touching the database.
    if (numeroCaixa.trimmed().isEmpty()) return 0;
    Query q(BancoPrincipal);
    // max() picks the highest id when box numbers repeat. Over no matching rows it still yields
    // one row holding Null, which is why the Null check below returns 0.
    q.setSql(QStringList{"SELECT /*PRG# 4902*/ max(l.id_lote_entrada) id_lote_entrada", "  FROM kapro_pcp.lote_entrada l",
                         " WHERE l.numero_caixa = :numero_caixa"});
    q.paramByName("numero_caixa").setAsString(numeroCaixa.trimmed());
    q.open();
    return q.eof() || q.fieldByName("id_lote_entrada").isNull() ? 0 : q.fieldByName("id_lote_entrada").asFloat();
}
