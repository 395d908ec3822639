/*
 * Checks the internal label codes read for a box and keeps the accepted ones in the reader's list.
 * Le normalises the code, then applies its checks in a fixed order: length, repeat within this
 * box, product digits, order item digits, and finally the database row. It stops at the first
 * failure with that failure's message. The packet helper pulls the code out of a serial scanner's
 * text, so that code goes through the same Le.
 */
#include "EtiquetasInternas.h"

#include "common/U_KAPRO.h"
#include "platform/db/Query.h"

using kapro::db::Query;

namespace {

// A slice that is not a whole number gives nothing, so it is refused as a mismatch instead of
// being read as 0.
std::optional<qint64> numero(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

} // namespace

// Only the first "=" counts, and after it the text up to the first "&". For example, "C=1234&X"
// gives "1234"; "5678" with no "=" is returned trimmed as it is.
QString CodigoEtiquetaInternaDoPacote(const QString& pacote) {
    const int igual = pacote.indexOf('=');
    if (igual < 0) return pacote.trimmed();
    QString codigo = pacote.mid(igual + 1);
    const int fim = codigo.indexOf('&');
    if (fim >= 0) codigo.truncate(fim);
    return codigo.trimmed();
}

QString ConferenciaEtiquetasInternas::MensagemTamanho() {
    return QStringLiteral("Código de Barras Inválido, deverá possuir 22 posições!");
}
QString ConferenciaEtiquetasInternas::MensagemJaLida() { return QStringLiteral("Etiqueta já Lida!"); }
QString ConferenciaEtiquetasInternas::MensagemOutroProduto(qint64 produto) {
    return "Etiqueta pertence ao produto (" + QString::number(produto) + "), diferente do produto da produção!";
}
QString ConferenciaEtiquetasInternas::MensagemOutraOrdem() {
    return QStringLiteral("Etiqueta Lida não pertence a ordem de Produção Selecionada !");
}
QString ConferenciaEtiquetasInternas::MensagemNaoEncontrada() {
    return QStringLiteral("Etiqueta Interna não encontrada!");
}
QString ConferenciaEtiquetasInternas::MensagemEmOutraCaixa(const QString& numeroCaixa) {
    return "Etiqueta interna já foi lida já na montagem da caixa ( " + numeroCaixa + ")!";
}
QString ConferenciaEtiquetasInternas::PerguntaCancelamento() {
    return QStringLiteral("Essa operação cancela todas as etiqueta lidas, deseja continuar?");
}

ResultadoEtiquetaInterna ConferenciaEtiquetasInternas::Le(const QString& lido) {
    ResultadoEtiquetaInterna r;
    const QString codigo = lido.trimmed().toUpper();
    // A blank read returns neither acceptance nor a message, so the caller has nothing to show.
    if (codigo.isEmpty()) return r;
    // Fills in the message and returns a copy of r whose aceita is still false.
    auto recusa = [&r](const QString& m) {
        r.mensagem = m;
        return r;
    };
    // One length rule, whatever the road.
    if (codigo.size() != TamanhoCodigoEtiquetaInterna) return recusa(MensagemTamanho());
    // Codes are compared after upper-casing, so a repeat in the box is refused before any database
    // query.
    for (const EtiquetaInternaLida& e : lidas)
        if (e.codigoBarra == codigo) return recusa(MensagemJaLida());
    // Every label belongs to the product being produced, the first as much as the others.
    const std::optional<qint64> produto = numero(codigo.mid(10, 8));
    // The product is characters 11–18. A non-numeric slice is reported as product 0 in the
    // message.
    if (!produto || *produto != produtoProducao) return recusa(MensagemOutroProduto(produto.value_or(0)));
    const std::optional<qint64> item = numero(codigo.mid(0, 10));
    // The order item is characters 1–10, compared as a double with the item the reader was set to.
    if (!item || double(*item) != idItemTabelaPcp) return recusa(MensagemOutraOrdem());

    Query q(BancoPrincipal);
    q.setSql(QStringList{"SELECT /*PRG# 4902*/ i.id_etiqueta_interna, i.id_lote_entrada, le.numero_caixa",
                         "  FROM kapro_pcp.etiqueta_interna i",
                         "  LEFT JOIN kapro_pcp.lote_entrada le ON le.id_lote_entrada = i.id_lote_entrada",
                         " WHERE i.codigo_barra = :codigo_barra"});
    q.paramByName("codigo_barra").setAsString(codigo);
    q.open();
    if (q.eof()) return recusa(MensagemNaoEncontrada());
    // A label already tied to a lot entry (non-Null and nonzero) is in a stored box. The message
    // names that box from the join.
    if (!q.fieldByName("id_lote_entrada").isNull() && q.fieldByName("id_lote_entrada").asFloat() != 0)
        return recusa(MensagemEmOutraCaixa(q.fieldByName("numero_caixa").asString()));

    // The product parsed above is stored with the label, so it is not parsed again.
    lidas.push_back({q.fieldByName("id_etiqueta_interna").asFloat(), codigo, *produto});
    r.aceita = true;
    return r;
}
