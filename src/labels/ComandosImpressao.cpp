/*
 * Keeps the print flow's SQL as lists of lines, together with readers that turn a query's current
 * row into plain structs and the rules applied to those structs. A caller opens a statement from
 * comandos and passes the query to LeLayoutsProduto or LeEtiquetaCaixa. It then asks
 * LayoutPrimario, LayoutSecundarioAtivo or RecusaReprocessamento for a decision.
 * MensagemLayoutInativo words the refusal for an inactive layout. The anonymous helpers read
 * columns by name and treat a null as false, empty or 0.
 */
#include "ComandosImpressao.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

namespace dialect = kapro::db::dialect;

namespace {

// An invalid variant also counts as null, so a value that was never read and a database NULL are
// handled alike.
bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

QString texto(const kapro::db::Query& q, const char* c) { return q.fieldByName(c).asString(); }
QVariant valor(const kapro::db::Query& q, const char* c) { return q.fieldByName(c).value(); }
// A flag is true only when it is not null and equals 1; 0, 2 and NULL all read as false.
bool um(const kapro::db::Query& q, const char* c) { return !q.fieldByName(c).isNull() && q.fieldByName(c).asInteger() == 1; }

QString idTexto(const QVariant& v) { return nulo(v) ? QString() : QString::number(qint64(v.toDouble())); }

} // namespace

namespace comandos {

QStringList LayoutsProduto() {
    // The product row comes back even when the order has no item for it, because the item join is
    // LEFT and the order filter sits in its ON clause; with several items, the lowest item id
    // comes first, and that is the row LeLayoutsProduto reads.
    return {"SELECT /*PRG# 4902*/ p.imprimir_etiqueta_producao, i.id_item_tabela_pcp,",
            "       CASE WHEN :layout_reprocesso = 'S' THEN i.id_layout_exp_reprocesso ELSE i.id_layout_exp END id_layout_exp,",
            "       CASE WHEN :layout_reprocesso = 'S' THEN le.ativo ELSE l.ativo END ativo,",
            "       i.id_layout_exp_secundario, ls.ativo ativo_secundario,",
            "       lm.id_layout_exp id_layout_material, lm.ativo ativo_material",
            "  FROM kapro_ven.produto p",
            "  LEFT JOIN kapro_pcp.item_tabela_pcp i ON i.sequencial_produto = p.sequencial_produto",
            "        AND i.id_tabela_pcp = :id_tabela_pcp",
            "  LEFT JOIN kapro_ven.layout_exp l ON l.id_layout_exp = i.id_layout_exp",
            "  LEFT JOIN kapro_ven.layout_exp le ON le.id_layout_exp = i.id_layout_exp_reprocesso",
            "  LEFT JOIN kapro_ven.layout_exp ls ON ls.id_layout_exp = i.id_layout_exp_secundario",
            "  LEFT JOIN kapro_mat.material m ON m.codigo_material = p.codigo_material",
            "  LEFT JOIN kapro_ven.layout_exp lm ON lm.id_layout_exp = m.id_layout_exp",
            " WHERE p.codigo_produto = CAST(:codigo_produto AS numeric)",
            " ORDER BY i.id_item_tabela_pcp"};
}

QStringList LayoutSecundario() {
    return {"SELECT /*PRG# 4902*/ i.id_layout_exp_secundario, l.ativo",
            "  FROM kapro_pcp.item_tabela_pcp i",
            "  JOIN kapro_ven.produto p ON i.sequencial_produto = p.sequencial_produto",
            "  LEFT JOIN kapro_ven.layout_exp l ON i.id_layout_exp_secundario = l.id_layout_exp",
            " WHERE p.codigo_produto = CAST(:codigo_produto AS numeric)",
            "   AND i.id_tabela_pcp = :id_tabela_pcp",
            " ORDER BY i.id_item_tabela_pcp"};
}

QStringList ImprimirEtiquetaProduto() {
    return {"SELECT /*PRG# 4902*/ IMPRIMIR_ETIQUETA_PRODUCAO FROM KAPRO_VEN.PRODUTO",
            " WHERE CODIGO_PRODUTO = CAST(:CODIGO_PRODUTO AS numeric)"};
}

QStringList ProcessoEstacao() {
    return {"SELECT /*PRG# 4902*/ LP.ID_PROCESSO, LP.AGRUPAR, LP.IMPRIMIR_ETIQUETA,",
            "       (SELECT COUNT(*) FROM KAPRO_PCP.LINHA_PRODUCAO_PROCESSO X",
            "         WHERE X.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO AND X.AGRUPAR = LP.AGRUPAR) POSSUI_PROCESSO_IRMAO",
            "  FROM KAPRO_PCP.LINHA_PRODUCAO_PROCESSO LP",
            " WHERE LP.ID_PROCESSO = :ID_PROCESSO",
            "   AND LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"};
}

QStringList OrigemRecepcao() {
    return {"SELECT /*PRG# 4902*/ ID_RECEPCAO_PRODUTO , ID_RECEPCAO_ITEM_RASTREADO FROM KAPRO_PCP.ORDEM_PRODUCAO P",
            " WHERE P.ID_TABELA_PCP = :ID_TABELA_PCP AND ID_RECEPCAO_PRODUTO IS NOT NULL"};
}

QStringList Rastreabilidade() {
    // dialect::routine wraps the function name before the call's arguments are appended; the
    // product code is cast to numeric, as in the other statements.
    return {"SELECT /*PRG# 4902*/ " + dialect::routine("KAPRO_PCP.PKG_RASTREABILIDADE.QUANTIDADE_PC_RESTANTE") +
            "(:id_item_tabela_pcp, CAST(:codigo_produto AS numeric)) QUANTIDADE_PC_RESTANTE"};
}

QStringList EtiquetaPorCaixa() {
    // ATIVO follows the same item-else-material choice as ID_LAYOUT_EXP; CAIXA_SUBSTITUTA is the
    // highest box number reprocessed from this lot; ORDER BY DESC puts the newest lot with that
    // number first.
    return {"SELECT /*PRG# 4902*/ l.id_lote_entrada, l.id_lote_anterior, l.id_tabela_pcp, l.id_item_tabela_pcp,",
            "       l.id_item_pedido_lote, l.id_pallet, l.segunda_via, l.estorno, l.reprocessamento, l.cancelado,",
            "       l.numero_caixa, l.expedido,",
            "       COALESCE(i.id_layout_exp, m.id_layout_exp) id_layout_exp, i.id_layout_exp_secundario,",
            "       COALESCE(l.id_idioma, i.id_idioma) id_idioma, COALESCE(t.origem, pl.origem) origem,",
            "       p.codigo_produto, i.qtd_minima_pecas qtde_min_pecas, i.qtd_maxima_pecas qtde_max_pecas,",
            "       CASE WHEN i.id_layout_exp IS NOT NULL THEN li.ativo ELSE lm.ativo END ativo,",
            "       CASE WHEN EXISTS (SELECT 1 FROM kapro_pcp.producao_automatica pa",
            "                          WHERE pa.id_lote_entrada = l.id_lote_entrada) THEN 1 ELSE 0 END possui_pre_etiqueta,",
            "       p.utiliza_pre_pesagem,",
            "       (SELECT MAX(n.numero_caixa) FROM kapro_pcp.lote_entrada n",
            "         WHERE n.id_lote_anterior = l.id_lote_entrada AND n.reprocessamento = 1) caixa_substituta",
            "  FROM kapro_pcp.lote_entrada l",
            "  JOIN kapro_ven.produto p ON p.sequencial_produto = l.sequencial_produto",
            "  JOIN kapro_mat.material m ON m.codigo_material = p.codigo_material",
            "  LEFT JOIN kapro_pcp.tabela_pcp t ON t.id_tabela_pcp = l.id_tabela_pcp",
            "  LEFT JOIN kapro_pcp.item_tabela_pcp i ON i.id_item_tabela_pcp = l.id_item_tabela_pcp",
            "  LEFT JOIN kapro_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote",
            "  LEFT JOIN kapro_ven.layout_exp li ON li.id_layout_exp = i.id_layout_exp",
            "  LEFT JOIN kapro_ven.layout_exp lm ON lm.id_layout_exp = m.id_layout_exp",
            " WHERE l.numero_caixa = :numero_caixa",
            " ORDER BY l.id_lote_entrada DESC"};
}

} // namespace comandos

LayoutsProduto LeLayoutsProduto(const kapro::db::Query& q) {
    LayoutsProduto l;
    // A query that is closed or empty yields all defaults, so temProduto false means the product
    // was not found.
    if (!q.active() || q.eof()) return l;
    l.temProduto = true;
    l.imprimeEtiquetaProducao = um(q, "IMPRIMIR_ETIQUETA_PRODUCAO");
    // temItem depends on the item id, not the layout id, so an order item without a layout still
    // counts as present.
    l.temItem = !q.fieldByName("ID_ITEM_TABELA_PCP").isNull();
    l.idLayoutItem = valor(q, "ID_LAYOUT_EXP");
    l.ativoItem = valor(q, "ATIVO");
    l.idLayoutSecundario = valor(q, "ID_LAYOUT_EXP_SECUNDARIO");
    l.ativoSecundario = valor(q, "ATIVO_SECUNDARIO");
    l.idLayoutMaterial = valor(q, "ID_LAYOUT_MATERIAL");
    l.ativoMaterial = valor(q, "ATIVO_MATERIAL");
    return l;
}

double LayoutPrimario(const LayoutsProduto& l, bool* inativo) {
    if (inativo) *inativo = false;
    // With an order item, its layout id is returned without checking ATIVO and inativo stays
    // false; a null id converts to 0.
    if (l.temItem) return l.idLayoutItem.toDouble();
    // The material's layout; none found counts as inactive.
    if (inativo) *inativo = nulo(l.idLayoutMaterial) || l.ativoMaterial.toDouble() == 0;
    // For example, a material layout 7 with ATIVO 0 returns 7 with inativo true, and no material
    // layout at all returns 0 with inativo true.
    return l.idLayoutMaterial.toDouble();
}

double LayoutSecundarioAtivo(const LayoutsProduto& l) {
    // Only an ATIVO of exactly 1 enables the secondary layout; a missing item, a null ATIVO or any
    // other value returns 0.
    if (!l.temItem || nulo(l.ativoSecundario) || l.ativoSecundario.toDouble() != 1) return 0;
    return l.idLayoutSecundario.toDouble();
}

QString MensagemLayoutInativo(const QVariant& idLayout, const QString& origem) {
    // idTexto leaves the parentheses empty for a null id, as happens with a missing layout:
    // "Layout () encontra-se Inativo!...".
    return "Layout (" + idTexto(idLayout) + ") encontra-se Inativo! Alterar o layout " + origem +
           " para prosseguir com a copia!";
}

EtiquetaCaixa LeEtiquetaCaixa(const kapro::db::Query& q) {
    EtiquetaCaixa e;
    e.numeroCaixa = texto(q, "NUMERO_CAIXA");
    e.idLoteEntrada = valor(q, "ID_LOTE_ENTRADA");
    e.estorno = um(q, "ESTORNO");
    // A box tied to a sales order's lot counts as shipped even when EXPEDIDO is not 1.
    e.expedido = um(q, "EXPEDIDO") || !q.fieldByName("ID_ITEM_PEDIDO_LOTE").isNull();
    e.cancelado = um(q, "CANCELADO");
    e.caixaSubstituta = texto(q, "CAIXA_SUBSTITUTA");
    e.codigoProduto = idTexto(valor(q, "CODIGO_PRODUTO"));
    e.idLayout = valor(q, "ID_LAYOUT_EXP");
    e.ativo = valor(q, "ATIVO");
    return e;
}

std::optional<QString> RecusaReprocessamento(const EtiquetaCaixa& e) {
    const QString caixa = "Etiqueta \"" + e.numeroCaixa + "\"";
    // The checks run in order, so a box that is both reversed and shipped is refused as reversed.
    if (e.estorno) return caixa + " estornada!\rEtiqueta estornada não pode ser reprocessada.";
    if (e.expedido) return caixa + " já expedida!\rEtiqueta expedida não pode ser reprocessada.";
    // A cancelled box that has a replacement is reported as already reprocessed and names the
    // replacement; one without a replacement falls through to the plain cancelled message.
    if (e.cancelado && !e.caixaSubstituta.isEmpty())
        return caixa + " já reprocessada (substituída pela etiqueta \"" + e.caixaSubstituta +
               "\")!\rEtiqueta reprocessada não pode ser reprocessada novamente.";
    if (e.cancelado) return caixa + " cancelada!\rEtiqueta cancelada não pode ser reprocessada.";
    return std::nullopt;
}
