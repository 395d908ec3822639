/*
 * Checks a label job before it is stored and returns a ResultadoValidacao. Validacao::executa runs
 * the numbered checks in a fixed order; each one after the first runs only while the result is
 * still valid, except the return-balance check. A refusal clears valida and hands the text, a font
 * size and the sound flag to the caller's callback. Checks read the main database through Query; a
 * lost connection is raised again so the job fails, while other errors either refuse with the
 * error text or let the check pass, check by check. BuscaSaldoRastreio also serves on its own.
 */
#include "ValidaEtiqueta.h"

#include "FormatoNumero.h"
#include "ParametrosEtiqueta.h"

#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

using kapro::db::Query;
namespace dialect = kapro::db::dialect;

namespace {

bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A lost connection is no answer of the database: the check was not made, so the label is not
// refused for it; the job fails as on any other lost statement. Called inside a handler.
void relancaSePerdida(const std::exception& e) {
    // The pointer dynamic_cast yields null for any other exception type, so only a DbError
    // reporting a lost connection is rethrown; everything else returns to the caller's handler.
    if (auto* d = dynamic_cast<const kapro::db::DbError*>(&e); d && d->connectionLost()) throw;
}

void real(kapro::db::Param& p, const QVariant& v) {
    // A missing value binds as SQL null; a number-convertible value binds as float, so
    // QVariant("12") binds 12.0, and anything else binds as it is.
    if (nulo(v)) return p.clear();
    bool ok = false;
    const double d = v.toDouble(&ok);
    ok ? p.setAsFloat(d) : p.setValue(v);
}

class Validacao {
public:
    Validacao(const TEtiqueta& etq, const MostraMensagemValidacao& mostra) : e_(etq), mostra_(mostra) {}

    ResultadoValidacao executa();

private:
    // The sound flag is always set; since later checks run only while ok(), usually one message is
    // shown per label.
    void recusa(const QString& texto, int fonte) {
        r_.valida = false;
        if (mostra_) mostra_(texto, fonte, true);
    }
    bool ok() const { return r_.valida; }
    // A number as the station writes it in messages (shortest form, the job's decimal separator).
    QString numero(double v) const { return TextoId(v).replace('.', e_.separadores.decimal); }
    QString numero(const QVariant& v) const { return nulo(v) ? QString() : numero(v.toDouble()); }
    QString formata(const QString& mascara, double v) const { return FormatFloat(mascara, v, e_.separadores); }
    bool retorno() const { return e_.etiquetaRetornoMateriaPrima; }

    void pecasRastreadas();       // 1
    void codigoFabrica();         // 2
    void ordemExiste();           // 3
    void loteExiste();            // 4
    void situacaoItem();          // 11
    void limiteQuantidade();      // 12
    void validade();              // 14
    void ordemIniciada();         // 15, 18
    void parametroRendimento();   // 16
    void saldoRastreio();         // 17
    void saldoRetorno();          // 19

    const TEtiqueta& e_;
    const MostraMensagemValidacao& mostra_;
    ResultadoValidacao r_;
};

// The factory-line origin "T" checks only the factory code; an "RP" operation skips the whole
// order block; the checks from validity on apply to every job.
ResultadoValidacao Validacao::executa() {
    if (e_.validaPcPrdRastreabilidade) pecasRastreadas();
    if (ok() && e_.origemProcessoLinha == "T") {
        codigoFabrica();
    } else if (ok() && e_.operacaoProcessoTela != "RP") {
        ordemExiste();
        if (ok()) loteExiste();
        if (ok() && e_.codigoProduto.trimmed().isEmpty()) recusa("Informe o Produto!", 35);
        if (ok() && e_.qtdPC == 0) recusa("Informe a Quantidade de Peças!", 35);
        if (ok() && e_.validaTara && e_.tara < 0) recusa("Tara inválida, não pode ser negativa!", 30);
        if (ok() && e_.validaPeso && e_.pesoLiquido == 0) recusa("Peso inválido!\rPeso 0(zerado)!", 30);
        // Example: minimum 10 and 8 pieces refuses with "( Mínimo: 10 )"; 10 pieces passes.
        if (ok() && e_.validaQtdMinima && e_.qtdPC < e_.qtdPcMinima)
            recusa("Quantidade inferior à quantidade mínima exigida para cada caixa!\r( Mínimo: " +
                       QString::number(e_.qtdPcMinima) + " )",
                   20);
        if (ok() && e_.validaQtdMaxima && e_.qtdPcMaxima < e_.qtdPC)
            recusa("Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: " +
                       QString::number(e_.qtdPcMaxima) + " )",
                   20);
        if (ok()) situacaoItem();
        if (ok() && e_.OrdemProducaoGenerica) limiteQuantidade();
        // Both limits are inclusive: a net weight equal to the maximum passes.
        if (ok() && e_.validaPesoMinimoMaximo && (e_.pesoLiquido > e_.pesoMaximo || e_.pesoLiquido < e_.pesoMinimo))
            recusa("Peso inválido!\rDeve estar entre " + formata("0.000 Kg", e_.pesoMinimo) + " e " +
                       formata("0.000 Kg", e_.pesoMaximo),
                   23);
    }
    if (ok()) validade();
    if (ok() && e_.utilizaRendimento && e_.origemProcessoLinha == "D") ordemIniciada();
    if (ok() && e_.utilizaRendimento && e_.origemProcessoLinha == "D" && e_.producao == 1) parametroRendimento();
    if (ok() && !nulo(e_.idRastreioOrigem)) saldoRastreio();
    // Return jobs need a started order whatever the yield setting, so with yield on and origin "D"
    // this query can run a second time.
    if (ok() && retorno()) ordemIniciada();
    // The only check that speaks after an earlier refusal.
    if (retorno()) saldoRetorno();
    // A label that is refused never asks for its item to be closed, even when limiteQuantidade set
    // it.
    if (!r_.valida) r_.fechaItem = false;
    return r_;
}

void Validacao::pecasRastreadas() {
    double restante = 0;
    bool temRestante = false;
    try {
        Query q(BancoPrincipal);
        q.setSql("SELECT /*PRG #8214*/ " + dialect::routine("KAPRO_PCP.PKG_RASTREABILIDADE.QUANTIDADE_PC_RESTANTE") +
                 "(:ID_ITEM_TABELA_PCP, :CODIGO_PRODUTO) QUANTIDADE_PC_RESTANTE");
        real(q.paramByName("ID_ITEM_TABELA_PCP"), e_.idItemTabelaPcp);
        q.paramByName("CODIGO_PRODUTO").setAsString(e_.codigoProduto.trimmed());
        q.open();
        // No row, or a null result, means no limit applies and the check passes.
        temRestante = !q.eof() && !q.field(0).isNull();
        if (temRestante) restante = q.field(0).asFloat();
    } catch (const std::exception& e) {
        relancaSePerdida(e);
        recusa(textoExcecao(e), 12);
        return;
    }
    if (!temRestante) return;
    const auto mensagem = [&](double pecas) {
        return "Rastreabilidade Ativada para esta OP!\r\rQuantidade de Peças informada (" + numero(pecas) +
               ") ultrapassou a quantidade restante possível(" + numero(restante) +
               ") em Relação a Matéria Prima que Entrou na Produção!";
    };
    if (retorno()) {
        // The labels of this job still to print, this one included: those already stored have
        // taken their pieces from the balance.
        const double aImprimir = e_.qtdeEtiquetaRetorno;
        // Example: 5 pieces remaining and 6 labels still to print refuses, naming 6; the piece
        // count below is checked as well.
        if (restante < aImprimir) {
            recusa(mensagem(aImprimir), 18);
            return;
        }
    }
    // Example: 30 remaining and 40 pieces informed refuses, naming 40.
    if (restante < e_.qtdPC) recusa(mensagem(e_.qtdPC), 18);
}

void Validacao::codigoFabrica() {
    if (e_.imprimeCodigoFabricaCodBar && e_.codigoFabricaCodBar.trimmed().isEmpty())
        recusa("É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! Linha código => " +
                   TextoId(e_.idLinhaProducao),
               20);
}

void Validacao::ordemExiste() {
    QVariant v;
    try {
        // An error other than a lost connection leaves v null, so it reads as an order not
        // informed.
        v = BuscaValor("KAPRO_PCP.TABELA_PCP", "ID_TABELA_PCP", "ID_TABELA_PCP", {}, e_.idTabelaPcp);
    } catch (const std::exception& e) {
        relancaSePerdida(e);
    }
    if (nulo(v)) recusa("Ordem de Produção não informada!\rÉ necessário Informar!", 24);
}

void Validacao::loteExiste() {
    QVariant v;
    try {
        // As in ordemExiste, a failed lookup refuses the label as a missing lot.
        v = BuscaValor("KAPRO_PCP.PARAMETRO_LOTE", "Numero_Lote", "Numero_Lote", {}, e_.numeroLote);
    } catch (const std::exception& e) {
        relancaSePerdida(e);
    }
    if (nulo(v)) recusa("Informe o Lote!", 35);
}

void Validacao::situacaoItem() {
    try {
        Query q(BancoPrincipal);
        q.setSql(QStringList{" SELECT /*PRG #8214*/ i.situacao, i.quantidade_produzida",
                             " FROM kapro_pcp.item_tabela_pcp i, kapro_ven.produto p",
                             " WHERE i.sequencial_produto = p.sequencial_produto",
                             " AND i.id_item_tabela_pcp = :id_item_tabela_pcp AND p.codigo_produto = :codigo_produto"});
        real(q.paramByName("id_item_tabela_pcp"), e_.idItemTabelaPcp);
        q.paramByName("codigo_produto").setAsString(e_.codigoProduto.trimmed());
        q.open();
        // An item or product not found passes this check.
        if (q.eof()) return;
        const QString situacao = q.field(0).asString();
        // "P" is read as paused and "C" as concluded; otherwise any produced quantity above zero
        // is refused as manual production.
        if (situacao == "P")
            recusa("Item em Pausa!", 35);
        else if (situacao == "C")
            recusa("Item já concluído!", 35);
        else if (!q.field(1).isNull() && q.field(1).asFloat() > 0)
            recusa("Operação não permitida! Já existe lançamento de produção manual para este produto " +
                       e_.codigoProduto + " e OP " + numero(e_.idTabelaPcp) + " !",
                   18);
    } catch (const std::exception& e) {
        relancaSePerdida(e);
        recusa(textoExcecao(e), 12);
    }
}

void Validacao::limiteQuantidade() {
    try {
        Query q(BancoPrincipal);
        q.setSql(QStringList{
            // The item's labels are summed by themselves (an aggregate over the item's index),
            // not joined row by row to the product; no row when the item has none yet.
            " SELECT /*PRG #8214*/ a.quantidade, a.peso, i.situacao,",
            " i.quantidade_produzir + ((i.quantidade_produzir * coalesce(i.tolerancia,0))/100) quantidade_produzir",
            " FROM kapro_pcp.item_tabela_pcp i",
            " JOIN kapro_ven.produto p ON p.sequencial_produto = i.sequencial_produto",
            " CROSS JOIN LATERAL (SELECT COUNT(1) quantidade, SUM(l.peso) peso FROM kapro_pcp.lote_entrada l",
            "   WHERE l.id_item_tabela_pcp = i.id_item_tabela_pcp AND l.id_tabela_pcp = i.id_tabela_pcp",
            "   AND l.sequencial_produto = i.sequencial_produto",
            // Labels replaced by reprocessing or reversed are no longer produced.
            "   AND l.cancelado = 0 AND l.estorno = 0) a",
            " WHERE i.id_item_tabela_pcp = :id_item_tabela_pcp AND i.id_tabela_pcp = :id_tabela_pcp",
            " AND p.codigo_produto = :codigo_produto AND a.quantidade > 0"});
        real(q.paramByName("id_tabela_pcp"), e_.idTabelaPcp);
        q.paramByName("codigo_produto").setAsString(e_.codigoProduto.trimmed());
        real(q.paramByName("id_item_tabela_pcp"), e_.idItemTabelaPcp);
        q.open();
        // With no labels yet, or an item not in situation "A", there is nothing to limit.
        if (q.eof() || q.fieldByName("situacao").asString() != "A") return;
        const bool unidades = e_.unidadeMedidaProduto == "U";
        // Units count labels: the stored count plus this label, or the whole job for a return.
        // Otherwise weights add the net weight or the return weight. Example: planned 100 with 10%
        // tolerance gives 110; 110 labels plus 1 is 111, over 110.
        const double total =
            unidades ? q.fieldByName("quantidade").asFloat() + (retorno() ? e_.qtdEtiquetas : 1)
                     : q.fieldByName("peso").asFloat() + (retorno() ? e_.pesoRetornoMateriaPrima : e_.pesoLiquido);
        const kapro::db::Field planejado = q.fieldByName("quantidade_produzir");
        // Equal is within the plan: total 110 against 110 passes.
        if (planejado.isNull() || !(planejado.asFloat() < total)) return;
        if (retorno())
            recusa("Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!", 35);
        else
            r_.fechaItem = true;
    } catch (const std::exception& e) {
        relancaSePerdida(e);
    }
}

void Validacao::validade() {
    QDateTime agora;
    try {
        // The server's clock is the reference, not the station's.
        agora = DataHoraServidor();
    } catch (const std::exception& e) {
        relancaSePerdida(e);
        recusa(textoExcecao(e), 12);
        return;
    }
    if (e_.dataValidade < agora)
        recusa("Data de Validade(" + e_.dataValidade.date().toString("dd/MM/yyyy") + ") inválida!!", 20);
}

void Validacao::ordemIniciada() {
    try {
        Query q(BancoPrincipal);
        q.setSql("SELECT /*PRG #8214*/ substr(" +
                 dialect::routine("KAPRO_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP") +
                 "(:id_tabela_pcp),1,30) situacao FROM dual");
        real(q.paramByName("id_tabela_pcp"), e_.idTabelaPcp);
        q.open();
        // Only the exact text "Iniciada" passes; no row refuses as well.
        if (q.eof() || q.field(0).asString() != "Iniciada")
            recusa("Ordem de Produção não Iniciada pelo Controle de Produção!", 25);
    } catch (const std::exception& e) {
        // Other errors let this check pass, unlike pecasRastreadas, which refuses on them.
        relancaSePerdida(e);
    }
}

void Validacao::parametroRendimento() {
    try {
        Query q(BancoPrincipal);
        q.setSql(QStringList{
            "SELECT /*PRG #8214*/ 1 FROM kapro_ven.produto p, kapro_pcp.grupo g, kapro_pcp.familia f,",
            "kapro_pcp.familia_materia_prima mp, kapro_mat.material m, kapro_ven.produto pmp",
            "WHERE p.sequencial_produto = :sequencial_produto AND p.id_grupo = g.id_grupo AND g.id_familia = f.id_familia",
            "AND f.id_familia = mp.id_familia AND mp.codigo_material = m.codigo_material",
            "AND m.codigo_material = pmp.codigo_material"});
        q.paramByName("sequencial_produto").setAsFloat(e_.sequencialProduto);
        q.open();
        // No row means no raw material reaches a product through the product's group, family and
        // material links.
        if (q.eof())
            recusa("Rendimento ativado!!!\rProduto " + e_.codigoProduto.trimmed() +
                       " não possui \"parâmetro de rendimento\" cadastrado.\rProcesso abortado!",
                   25);
    } catch (const std::exception& e) {
        relancaSePerdida(e);
    }
}

void Validacao::saldoRastreio() {
    TRastreioOrigem s;
    try {
        s = BuscaSaldoRastreio(e_.idRastreioOrigem.toDouble());
    } catch (const std::exception& e) {
        relancaSePerdida(e);
        recusa(textoExcecao(e), 12);
        return;
    }
    // Only kilogram origins are checked; any other unit passes.
    if (s.unidadeMedida.toUpper() != "KG") return;
    // Equal amounts pass: a net weight equal to the balance is allowed.
    const bool falta = retorno() ? s.saldoProduzir < e_.pesoRetornoMateriaPrima : e_.pesoLiquido > s.saldoProduzir;
    if (falta)
        recusa("Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: " +
                   formata("#####0.00", s.pesoRecepcionado) + " Kg, Quantidade Produzida " +
                   formata("#####0.00", s.pesoProduzido) + " Kg. Ordem de Recebimento " + numero(s.idOrdemRecebimento) +
                   " de " + s.dataRecebimento.date().toString("dd/MM/yyyy") + " ID. Rastreio: " +
                   numero(s.idRastreioOrigem),
               18);
}

void Validacao::saldoRetorno() {
    try {
        Query q(BancoPrincipal);
        q.setSql("SELECT /*PRG #8214*/ SALDO_RETORNO FROM " +
                 dialect::routine("KAPRO_PCP.PKG_RETORNO_MATERIA_PRIMA.SALDO_RETORNO") +
                 "(:ID_TABELA_PCP, :SEQUENCIAL_PRODUTO)");
        real(q.paramByName("ID_TABELA_PCP"), e_.idTabelaPcp);
        q.paramByName("SEQUENCIAL_PRODUTO").setAsFloat(e_.sequencialProduto);
        q.open();
        if (q.eof()) return;
        const double saldo = q.field(0).asFloat();
        // Example: balance 2.5 and a return of 4 refuses, showing the 1.5 still missing.
        if (saldo - e_.pesoRetornoMateriaPrima < 0)
            recusa("Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é necessário que "
                   "exista ao menos " +
                       formata("#,##0.000", e_.pesoRetornoMateriaPrima - saldo) + "Kg lançados na Entrada da Produção !",
                   25);
    } catch (const std::exception& e) {
        relancaSePerdida(e);
    }
}

} // namespace

ResultadoValidacao ValidaEtiqueta(const TEtiqueta& etq, const MostraMensagemValidacao& mostra) {
    // The Validacao lives only for this call, so the callback reference it holds outlives it.
    return Validacao(etq, mostra).executa();
}

TRastreioOrigem BuscaSaldoRastreio(double idRastreio) {
    Query q(BancoPrincipal);
    q.setSql(QStringList{
        "SELECT /*PRG #8214*/ r.id_recepcao_produto id_ordemRecebimento, r.data_recepcao, i.id_recepcao_item_rastreado,",
        "  pr.codigo_unidade_medida,",
        "  coalesce(sum(CASE WHEN l.id_item_recepcao_produto IS NOT NULL THEN l.peso END), 0) Recepcionado,",
        "  coalesce(sum(CASE WHEN l.id_item_recepcao_produto IS NULL AND l.id_tabela_pcp IS NOT NULL",
        "                     AND l.id_item_lote_devolucao IS NULL THEN l.peso END), 0) Produzido",
        "FROM kapro_pcp.recepcao_item_rastreado i",
        "JOIN kapro_ven.recepcao_produto r ON r.id_recepcao_produto = i.id_recepcao_produto",
        "JOIN kapro_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto",
        "LEFT JOIN kapro_pcp.lote_entrada l ON l.id_rastreio_origem = i.id_recepcao_item_rastreado",
        "WHERE i.id_recepcao_item_rastreado = :id_recepcao_item_rastreado AND coalesce(i.ignorar_recepcao, 0) = 0",
        "GROUP BY i.id_recepcao_item_rastreado, r.id_recepcao_produto, r.data_recepcao, pr.codigo_unidade_medida"});
    q.paramByName("id_recepcao_item_rastreado").setAsFloat(idRastreio);
    q.open();
    TRastreioOrigem t;
    // No row (unknown item, or one marked to be ignored) returns the default-built record.
    if (q.eof()) return t;
    t.idOrdemRecebimento = q.fieldByName("id_ordemRecebimento").asFloat();
    if (!q.fieldByName("data_recepcao").isNull()) t.dataRecebimento = q.fieldByName("data_recepcao").asDateTime();
    t.idRastreioOrigem = q.fieldByName("id_recepcao_item_rastreado").asFloat();
    t.unidadeMedida = q.fieldByName("codigo_unidade_medida").asString();
    t.pesoRecepcionado = q.fieldByName("Recepcionado").asFloat();
    t.pesoProduzido = q.fieldByName("Produzido").asFloat();
    // Example: 500 kg received and 320 kg produced leaves 180 kg; devolution rows and rows tied to
    // a receipt item are not counted as produced.
    t.saldoProduzir = t.pesoRecepcionado - t.pesoProduzido;
    return t;
}
