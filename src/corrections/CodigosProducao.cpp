/*
 * Resolves a scanned code into a product or a production order. A GTIN is looked up directly. An
 * order label is first split into type, order and product text by DecompoeEtiquetaOrdem.
 * BuscaOrdemEtiqueta then picks either the order's first active item for the station's process or,
 * for "OP" labels, the destination item of the product's newest deboning weighing. A code that is
 * not found comes back as an empty optional, and the two message functions give the texts for
 * those cases.
 */
#include "CodigosProducao.h"

#include "common/U_KAPRO.h"
#include "platform/db/Query.h"

using kapro::db::Query;

std::optional<qint64> LocalizaProdutoGtin(int codigoEmpresa, const QString& codigo) {
    const QString gtin = codigo.trimmed();
    // Blank input is not found, and no query runs.
    if (gtin.isEmpty()) return std::nullopt;
    Query q(BancoPrincipal);
    q.setSql(QStringList{"SELECT PR.CODIGO_PRODUTO ", "  FROM KAPRO_VEN.PRODUTO PR, ", "       KAPRO_VEN.PRODUTO_EAN PRE ",
                         " WHERE PRE.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO ",
                         "   AND PRE.CODIGO_EMPRESA = :CODIGO_EMPRESA ", "   AND PRE.PADRAO = '13' ",
                         "   AND PRE.CODIGO_EAN = :CODIGO_EAN "});
    q.paramByName("CODIGO_EMPRESA").setAsInteger(codigoEmpresa);
    q.paramByName("CODIGO_EAN").setAsString(gtin);
    q.open();
    if (q.eof()) return std::nullopt;
    // Only the first matching row is used; the code is read as a float and truncated.
    return qint64(q.fieldByName("CODIGO_PRODUTO").asFloat());
}

// "OP0000123451234" gives tipo "OP", idOrdem "000012345" and product "1234". Any other text keeps
// the whole text as the order, and the product text is still whatever follows position 11.
EtiquetaOrdem DecompoeEtiquetaOrdem(const QString& texto) {
    const QString t = texto.trimmed();
    EtiquetaOrdem e;
    e.tipo = t.left(2);
    e.idOrdem = e.tipo == "OP" ? t.mid(2, 9) : t;
    e.codigoProduto = t.mid(11);
    return e;
}

namespace {

// The product whose technical sheet holds, as raw material, the material of `codigoProduto`;
// 0 when none.
qint64 ProdutoDaFichaTecnica(qint64 codigoProduto) {
    Query q(BancoPrincipal);
    q.setSql(QStringList{"SELECT pr3.codigo_produto   ",
                         "  FROM kapro_pcp.ficha_tecnica_item fti, kapro_ven.produto pr3, kapro_ven.produto pr4",
                         " WHERE pr4.codigo_produto = :codigo_produto",
                         "   AND fti.codigo_material = pr4.codigo_material",
                         "   AND fti.especie = 'M'",
                         "   AND pr3.sequencial_produto = fti.sequencial_produto",
                         " ORDER BY pr3.codigo_produto"});
    q.paramByName("codigo_produto").setAsFloat(double(codigoProduto));
    q.open();
    // When several sheets match, the ORDER BY makes the lowest product code win; no match gives 0.
    return q.eof() ? 0 : qint64(q.fieldByName("codigo_produto").asFloat());
}

// The deboning road of an "OP" label: order `ordem`'s weighings of the product, to the
// destination order item of the newest one.
std::optional<OrdemEtiqueta> BuscaOrdemDesossa(double ordem, const QString& produtoPesado) {
    bool numero = false;
    const double produto = produtoPesado.trimmed().toDouble(&numero);
    // A product text that is not a number finds nothing.
    if (!numero) return std::nullopt;
    Query q(BancoPrincipal);
    // possui_processo_agrupado counts the other processes on the item's line that share its
    // agrupar value. Ordering by weighing and then exit, newest first, with LIMIT 1 keeps a single
    // row.
    q.setSql(QStringList{
        "SELECT /*PRG# 4902*/ i.id_tabela_pcp, p.codigo_produto, COALESCE(i.id_processo, 0) id_processo,",
        "       (SELECT count(*)",
        "          FROM kapro_pcp.tabela_pcp t, kapro_pcp.linha_producao_processo a,",
        "               kapro_pcp.linha_producao_processo b",
        "         WHERE t.id_tabela_pcp = i.id_tabela_pcp",
        "           AND a.id_linha_producao = t.id_linha_producao AND a.id_processo = i.id_processo",
        "           AND b.id_linha_producao = a.id_linha_producao AND b.id_processo <> a.id_processo",
        "           AND b.agrupar = a.agrupar) possui_processo_agrupado",
        "  FROM kapro_pcp.ordem_producao o, kapro_pec.pesagem_desossa d, kapro_ven.produto pw,",
        "       kapro_pcp.saida_producao_processos s, kapro_pcp.item_tabela_pcp i, kapro_ven.produto p",
        " WHERE o.id_tabela_pcp = :id_tabela_pcp",
        "   AND d.id_ordem_producao = o.id_ordem_producao",
        "   AND pw.sequencial_produto = d.sequencial_produto",
        "   AND pw.codigo_produto = :codigo_produto",
        "   AND s.id_pesagem_desossa = d.id_pesagem_desossa",
        "   AND i.id_item_tabela_pcp = s.id_item_tabela_pcp",
        "   AND i.situacao <> 'C'",
        "   AND p.sequencial_produto = i.sequencial_produto",
        "   AND EXISTS (SELECT 1 FROM kapro_pcp.ficha_tecnica_item f",
        "                WHERE f.especie = 'M' AND f.codigo_material = pw.codigo_material)",
        " ORDER BY d.id_pesagem_desossa DESC, s.id_saida_producao_processos DESC",
        " LIMIT 1"});
    q.paramByName("id_tabela_pcp").setAsFloat(ordem);
    q.paramByName("codigo_produto").setAsFloat(produto);
    q.open();
    if (q.eof()) return std::nullopt;
    OrdemEtiqueta r{q.fieldByName("id_tabela_pcp").asFloat(), qint64(q.fieldByName("codigo_produto").asFloat())};
    // A grouped process swaps in the sheet's product, which is 0 when no sheet holds the material.
    if (q.fieldByName("possui_processo_agrupado").asFloat() != 0) r.codigoProduto = ProdutoDaFichaTecnica(r.codigoProduto);
    return r;
}

} // namespace

std::optional<OrdemEtiqueta> BuscaOrdemEtiqueta(const EtiquetaOrdem& etiqueta, const QVariant& idProcesso) {
    bool numero = false;
    const double ordem = etiqueta.idOrdem.toDouble(&numero);
    // A non-numeric order id finds nothing, for both kinds of label.
    if (!numero) return std::nullopt;
    if (etiqueta.tipo == "OP") return BuscaOrdemDesossa(ordem, etiqueta.codigoProduto);
    Query q(BancoPrincipal);
    q.setSql(QStringList{"SELECT /*PRG# 4902*/ i.id_tabela_pcp, p.codigo_produto",
                         "  FROM kapro_pcp.item_tabela_pcp i, kapro_ven.produto p",
                         " WHERE p.sequencial_produto = i.sequencial_produto",
                         "   AND i.id_tabela_pcp = :id_tabela_pcp",
                         "   AND i.situacao <> 'C'",
                         "   AND COALESCE(i.id_processo, 0) = :id_processo",
                         " ORDER BY i.prioridade_producao, i.id_item_tabela_pcp"});
    q.paramByName("id_tabela_pcp").setAsFloat(ordem);
    // A null process binds 0, which matches items without a process through the COALESCE.
    q.paramByName("id_processo").setAsFloat(idProcesso.isNull() ? 0 : idProcesso.toDouble());
    q.open();
    if (q.eof()) return std::nullopt;
    // The first item by production priority, then by item id.
    return OrdemEtiqueta{q.fieldByName("id_tabela_pcp").asFloat(), qint64(q.fieldByName("codigo_produto").asFloat())};
}

QString MensagemOrdemNaoLocalizada() { return QStringLiteral("Ordem de Produção não Localizada para a Etiqueta Lida!"); }
QString MensagemGtinNaoLocalizado() {
    return QStringLiteral("Produto não localizado. Verifique o código GTIN-13 informado.");
}
