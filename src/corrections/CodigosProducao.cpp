#include "CodigosProducao.h"

#include "common/U_KAPRO.h"
#include "platform/db/Query.h"

using kapro::db::Query;

std::optional<qint64> LocalizaProdutoGtin(int codigoEmpresa, const QString& codigo) {
    const QString gtin = codigo.trimmed();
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
    return qint64(q.fieldByName("CODIGO_PRODUTO").asFloat());
}

EtiquetaOrdem DecompoeEtiquetaOrdem(const QString& texto) {
    const QString t = texto.trimmed();
    EtiquetaOrdem e;
    e.tipo = t.left(2);
    e.idOrdem = e.tipo == "OP" ? t.mid(2, 9) : t;
    e.codigoProduto = t.mid(11);
    return e;
}

std::optional<OrdemEtiqueta> BuscaOrdemEtiqueta(const EtiquetaOrdem& etiqueta, const QVariant& idProcesso) {
    if (etiqueta.tipo == "OP") return std::nullopt;
    bool numero = false;
    const double ordem = etiqueta.idOrdem.toDouble(&numero);
    if (!numero) return std::nullopt;
    Query q(BancoPrincipal);
    q.setSql(QStringList{"SELECT /*PRG# 4902*/ i.id_tabela_pcp, p.codigo_produto",
                         "  FROM kapro_pcp.item_tabela_pcp i, kapro_ven.produto p",
                         " WHERE p.sequencial_produto = i.sequencial_produto",
                         "   AND i.id_tabela_pcp = :id_tabela_pcp",
                         "   AND i.situacao <> 'C'",
                         "   AND COALESCE(i.id_processo, 0) = :id_processo",
                         " ORDER BY i.prioridade_producao, i.id_item_tabela_pcp"});
    q.paramByName("id_tabela_pcp").setAsFloat(ordem);
    q.paramByName("id_processo").setAsFloat(idProcesso.isNull() ? 0 : idProcesso.toDouble());
    q.open();
    if (q.eof()) return std::nullopt;
    return OrdemEtiqueta{q.fieldByName("id_tabela_pcp").asFloat(), qint64(q.fieldByName("codigo_produto").asFloat())};
}

QString MensagemOrdemNaoLocalizada() { return QStringLiteral("Ordem de Produção não Localizada para a Etiqueta Lida!"); }
QString MensagemGtinNaoLocalizado() {
    return QStringLiteral("Produto não localizado. Verifique o código GTIN-13 informado.");
}
