/*
 * Parses a scanned pre-label code by position, resolves it to its stored row and runs the
 * station's checks in a fixed order: existence, sample collection, order, earlier use, then piece
 * count. Le only reads the database, and every refusal passes through one lambda that marks the
 * result refused and empties the row data and the pieces while keeping the parsed code.
 * ordemDoProduto backs the order check for a product other than the station's. The pieces are
 * filled only on acceptance, or left empty with aguardaQuantidade set when a second label is to be
 * read.
 */
#include "PreEtiqueta.h"

#include "common/U_KAPRO.h"
#include "platform/db/Query.h"

#include <optional>

using kapro::db::Query;

namespace {

// A number read from a code piece: 0 when it is not one.
double numero(const QString& texto) {
    bool ok = false;
    // Surrounding spaces are dropped: " 7 " gives 7, "ab" and "" give 0, and "-3" gives -3, which
    // RecusaQuantidade then refuses.
    const double n = texto.trimmed().toDouble(&ok);
    return ok ? n : 0;
}

// Truncates toward zero through qint64, so database ids print without decimals: 1234.0 gives
// "1234" and 12.7 gives "12".
QString semZeros(double n) { return QString::number(qint64(n)); }

} // namespace

// QString::mid yields shorter or empty pieces for short input: a 15-character code gives a
// 9-character product, a 6-character number and no pieces, and a code of 9 characters or fewer
// leaves the number empty, which Le refuses as not existing.
CodigoPreEtiqueta DecompoeCodigoPreEtiqueta(const QString& codigo) {
    CodigoPreEtiqueta c;
    c.produto = codigo.mid(0, 9);
    c.numeroCaixa = codigo.mid(9, 10);
    c.qtdePecas = codigo.mid(22, 2);
    c.idAlfa = c.numeroCaixa.mid(2, 7).trimmed();
    return c;
}

QString LeituraPreEtiqueta::MensagemNaoExiste() {
    return QStringLiteral("ERROR_0004: Código não gerado no encaixotamento (Caixa não existe)");
}
QString LeituraPreEtiqueta::MensagemUtilizada() {
    return QStringLiteral("ERROR_0005: Código com etiqueta de caixa gerada (Caixa já utilizada)");
}
QString LeituraPreEtiqueta::MensagemAmostra() {
    return QStringLiteral(
        "Operação não permitida! Essa etiqueta ainda não foi apontada no Controle de Coleta de Amostra!");
}
QString LeituraPreEtiqueta::MensagemOutraOrdem(double idTabelaPcp) {
    return QStringLiteral("Operação não permitida! Pré Etiqueta pertente a OP ") + semZeros(idTabelaPcp);
}
QString LeituraPreEtiqueta::MensagemQuantidadeZero() {
    return QStringLiteral("A quantidade de peças não pode ser zero.");
}
QString LeituraPreEtiqueta::MensagemSemLeitura() {
    return QStringLiteral("A leitura da Pré-Etiqueta não foi realizada.");
}
QString LeituraPreEtiqueta::MensagemSemQuantidade() {
    return QStringLiteral("A leitura da etiqueta de quantidade de peças não foi realizada.");
}

std::optional<QString> LeituraPreEtiqueta::RecusaQuantidade(const QString& qtdePecas) {
    // Blank and non-numeric text read as 0, so "", "ab", "0" and "-3" are refused while "05"
    // passes.
    if (numero(qtdePecas) <= 0) return MensagemQuantidadeZero();
    return std::nullopt;
}

// True when at least one row matches: the order is on the options' line, has situacao 'A' and no
// closing date, and holds an item of the product whose situacao is not 'C'.
bool LeituraPreEtiqueta::ordemDoProduto(double idTabelaPcp, qint64 codigoProduto) const {
    Query q(BancoPrincipal);
    q.setSql(QStringList{"SELECT /*PRG# 4902*/ 1",
                         "  FROM kapro_pcp.tabela_pcp t, kapro_pcp.item_tabela_pcp i, kapro_ven.produto p",
                         " WHERE i.id_tabela_pcp = t.id_tabela_pcp",
                         "   AND p.sequencial_produto = i.sequencial_produto",
                         "   AND t.id_tabela_pcp = :id_tabela_pcp",
                         "   AND t.id_linha_producao = :id_linha_producao",
                         "   AND t.situacao = 'A'",
                         "   AND t.data_encerramento IS NULL",
                         "   AND i.situacao <> 'C'",
                         "   AND p.codigo_produto = :codigo_produto"});
    q.paramByName("id_tabela_pcp").setAsFloat(idTabelaPcp);
    // The line comes from the options, not from the pre-label's own id_linha_producao.
    q.paramByName("id_linha_producao").setValue(opcoes.idLinhaProducao);
    q.paramByName("codigo_produto").setAsFloat(double(codigoProduto));
    q.open();
    return !q.eof();
}

ResultadoPreEtiqueta LeituraPreEtiqueta::Le(const QString& lido) const {
    ResultadoPreEtiqueta r;
    const QString texto = lido.trimmed();
    // Blank input returns the default result, situacao Vazia, without running any query.
    if (texto.isEmpty()) return r;
    // The parsed code stays in a refused result, but the row and the pieces are emptied so the
    // caller can take nothing else from it.
    auto recusa = [&r](const QString& mensagem) {
        r.situacao = SituacaoPreEtiqueta::Recusada;
        r.mensagem = mensagem;
        r.dados = {};
        r.qtdePecas.clear();
        return r;
    };

    // 1. - 2. The code's pieces; an alphanumeric id names the pre-label itself.
    r.codigo = DecompoeCodigoPreEtiqueta(texto);
    // When the id lookup finds a row, the stored product code and pre-label id replace the
    // positional pieces; with no row, the positional pieces are checked as they are.
    if (opcoes.idAlfanumerico && !r.codigo.idAlfa.isEmpty()) {
        Query q(BancoPrincipal);
        q.setSql(QStringList{" select p.codigo_produto, e.id_pre_etiqueta ", "   from kapro_pcp.Pre_Etiqueta e, ",
                             "        kapro_ven.produto p ", "  where p.sequencial_produto = e.sequencial_produto ",
                             "    and e.id_alfa = :id_alfa "});
        q.paramByName("id_alfa").setAsString(r.codigo.idAlfa);
        q.open();
        if (!q.eof()) {
            r.codigo.produto = semZeros(q.fieldByName("codigo_produto").asFloat());
            r.codigo.numeroCaixa = semZeros(q.fieldByName("id_pre_etiqueta").asFloat());
        }
    }

    // 3. The pre-label.
    if (r.codigo.produto.trimmed().isEmpty() || r.codigo.numeroCaixa.trimmed().isEmpty())
        return recusa(MensagemNaoExiste());
    {
        Query q(BancoPrincipal);
        q.setSql(QStringList{
            "SELECT /*PRG# 4902*/ pe.id_pre_etiqueta, pe.id_linha_producao, pe.pecas, pe.amostra,",
            "       pe.data_coleta_amostra, COALESCE(pe.id_tabela_pcp, 0) id_tabela_pcp, pr.codigo_produto,",
            "       COALESCE(pr.utiliza_pre_pesagem, 0) utiliza_pre_pesagem",
            "  FROM kapro_pcp.pre_etiqueta pe, kapro_ven.produto pr",
            " WHERE pr.sequencial_produto = pe.sequencial_produto",
            "   AND pe.id_pre_etiqueta = :id_pre_etiqueta",
            "   AND pr.codigo_produto = :codigo_produto"});
        // Non-numeric pieces bind as 0, find no row and give the not-exists refusal.
        q.paramByName("id_pre_etiqueta").setAsFloat(numero(r.codigo.numeroCaixa));
        q.paramByName("codigo_produto").setAsFloat(numero(r.codigo.produto));
        q.open();
        if (q.eof()) return recusa(MensagemNaoExiste());
        DadosPreEtiqueta& d = r.dados;
        d.idPreEtiqueta = q.fieldByName("id_pre_etiqueta").asFloat();
        d.idLinhaProducao = q.fieldByName("id_linha_producao").asFloat();
        d.pecas = int(q.fieldByName("pecas").asInteger());
        d.amostra = q.fieldByName("amostra").asString();
        d.dataColetaAmostra = q.fieldByName("data_coleta_amostra").value();
        // COALESCE turns a missing order into 0, which skips the order check below.
        d.idTabelaPcp = q.fieldByName("id_tabela_pcp").asFloat();
        d.codigoProduto = qint64(q.fieldByName("codigo_produto").asFloat());
        d.utilizaPrePesagem = q.fieldByName("utiliza_pre_pesagem").asInteger() == 1;
    }
    const DadosPreEtiqueta d = r.dados;

    // 4. A lot sample is produced only after its collection was recorded.
    if (opcoes.utilizaColetaAmostraLote && d.amostra == "S" && d.dataColetaAmostra.isNull())
        return recusa(MensagemAmostra());

    // 7. (checked before the station takes the product) The pre-label's order: the station's
    // current one for its current product; for another product, an open order of the line
    // that holds it, which the station then selects.
    if (d.idTabelaPcp != 0) {
        const bool mesmoProduto = opcoes.produtoAtual != 0 && opcoes.produtoAtual == d.codigoProduto;
        // Example: with the station on product 500 and order 10, a product-500 pre-label in order
        // 11 is refused, while a product-600 one in order 11 passes only if ordemDoProduto finds
        // order 11 open on the line with a 600 item.
        const bool aceita = mesmoProduto ? d.idTabelaPcp == opcoes.ordemAtual
                                         : d.idTabelaPcp == opcoes.ordemAtual ||
                                               ordemDoProduto(d.idTabelaPcp, d.codigoProduto);
        if (!aceita) return recusa(MensagemOutraOrdem(d.idTabelaPcp));
    }

    // 9. A pre-label gives one box only.
    {
        Query q(BancoPrincipal);
        q.setSql(QStringList{" select ID_LOTE_ENTRADA from kapro_pcp.producao_automatica  ",
                             " where id_pre_etiqueta    = :id_pre_etiqueta                ",
                             "   and ID_LOTE_ENTRADA is not null                          "});
        q.paramByName("id_pre_etiqueta").setAsFloat(d.idPreEtiqueta);
        q.open();
        // Any producao_automatica row for this pre-label that carries a lot id means its box was
        // already produced.
        if (!q.eof()) return recusa(MensagemUtilizada());
    }

    // 8. / 10. The pieces: the code's, unless a quantity label follows; that label is the
    // pre-label's own count under pre-weighing. A box is never made of 0 pieces.
    if (!opcoes.utilizaPreEtqQuantidade)
        r.qtdePecas = r.codigo.qtdePecas.trimmed();
    else if (d.utilizaPrePesagem)
        r.qtdePecas = QString::number(d.pecas);
    else
        r.aguardaQuantidade = true;
    // With a quantity label pending, the pieces stay empty and no count is checked here.
    if (!r.aguardaQuantidade) {
        if (const auto m = RecusaQuantidade(r.qtdePecas)) return recusa(*m);
    }
    r.situacao = SituacaoPreEtiqueta::Aceita;
    return r;
}
