/*
 * Stores a printed box label as a lote_entrada row with its companion records in the main
 * database, and takes it back when a later step or the print fails. GravaEtiqueta works in two
 * stages. An outer transaction inserts the row, marks it in course, optionally reprocesses the
 * previous box, links internal labels and logs automatic production. A second transaction opened
 * inside it then holds slaughter-lot pieces and shelf allocation; if these fail, only they are
 * rolled back while retira cancels the label in the outer one. EstadoEtiqueta carries the new id
 * and any reprocessing booking to CancelaImpressao, and every failure restores
 * etq.idLoteEntradaGerado to the previous label.
 */
#include "RegistroEtiqueta.h"

#include "EtiquetasEmCurso.h"
#include "FormatoNumero.h"

#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/ThreadSession.h"
#include "platform/db/Transaction.h"

#include <optional>
#include "platform/env/RegistroEstacao.h"

using kapro::db::DbError;
using kapro::db::Param;
using kapro::db::Query;
namespace dialect = kapro::db::dialect;

namespace {

// Total attempts for a take-back when the connection is lost; any other database error is rethrown
// at once.
constexpr int kTentativasDevolucao = 3;

using kapro::db::Transaction;

// An invalid variant and a null one both count as null.
bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Values that convert to double are bound as floats; anything else is bound with its own value and
// type, and null becomes NULL.
void real(Param& p, const QVariant& v) {
    if (nulo(v)) return p.clear();
    bool ok = false;
    const double d = v.toDouble(&ok);
    ok ? p.setAsFloat(d) : p.setValue(v);
}

// Here zero means none: an idProcesso of 0 is stored as NULL.
void realOuNulo(Param& p, double v) { v != 0 ? p.setAsFloat(v) : p.clear(); }

void texto(Param& p, const QVariant& v) { nulo(v) ? p.clear() : p.setAsString(v.toString()); }

// Only the day is kept: 14:35 on a given date is bound as midnight of that date, and an unreadable
// value becomes NULL.
void data(Param& p, const QVariant& v) {
    if (nulo(v)) return p.clear();
    const QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
    dt.isValid() ? p.setAsDateTime(QDateTime(dt.date(), QTime(0, 0))) : p.clear();
}

// The new id comes back through RETURNING and goes both into estado and into etq, so that the
// job's later labels see it.
void insereEtiqueta(TEtiqueta& etq, EstadoEtiqueta& estado) {
    Query q(BancoPrincipal);
    q.setSql(SqlInsereLoteEntrada());
    q.paramByName("numero_caixa").setAsString(etq.numeroCaixa);
    q.paramByName("data_producao").setAsDateTime(etq.dataProducao);
    q.paramByName("sequencial_produto").setAsFloat(etq.sequencialProduto);
    q.paramByName("peso").setAsFloat(etq.pesoLiquido);
    q.paramByName("tipo_movimento").setAsFloat(etq.tipoMovimento);
    q.paramByName("especie_movimento").setAsString(etq.especieMovimento);
    q.paramByName("id_parametro_lote").setAsFloat(etq.idParametroLote);
    q.paramByName("data_validade").setAsDateTime(etq.dataValidade);
    q.paramByName("quantidade").setAsFloat(etq.qtdPC);
    real(q.paramByName("tipo_embalagem"), etq.tipoEmbalagem);
    q.paramByName("tara_total").setAsFloat(etq.tara);
    q.paramByName("reimpressao").setAsInteger(etq.reimpressao);
    q.paramByName("producao").setAsInteger(etq.producao);
    q.paramByName("reprocessamento").setAsInteger(etq.reprocessamento);
    q.paramByName("tara_embalagem").setAsFloat(etq.taraEmbalagem);
    q.paramByName("tara_caixa").setAsFloat(etq.taraCaixa);
    real(q.paramByName("id_tabela_pcp"), etq.idTabelaPcp);
    real(q.paramByName("id_idioma"), etq.idIdioma);
    real(q.paramByName("id_item_tabela_pcp"), etq.idItemTabelaPcp);
    q.paramByName("data_impressa").setAsDateTime(etq.dataImpressa);
    // These two dates go through data(), so a missing date stays NULL instead of being bound as an
    // invalid timestamp.
    data(q.paramByName("data_abate"), etq.dataAbate);
    real(q.paramByName("id_lote_anterior"), etq.idLoteAnteriorRep);
    data(q.paramByName("data_congelamento"), etq.dataCongelamento);
    texto(q.paramByName("sexo"), etq.sexo);
    q.paramByName("codigo_sif").setAsString(etq.codigoSif);
    real(q.paramByName("id_local_producao"), etq.idLocalProducao);
    q.paramByName("id_linha_producao").setAsFloat(etq.idLinhaProducao);
    real(q.paramByName("id_ordem_venda"), etq.idOrdemVenda);
    real(q.paramByName("sequencial_pedido"), etq.sequencialPedido);
    real(q.paramByName("id_pallet"), etq.idPallet);
    q.paramByName("nome_terminal").setAsString(etq.nomeTerminal);
    realOuNulo(q.paramByName("peso_padrao_real"), etq.pesoPadraoReal);
    realOuNulo(q.paramByName("ID_PROCESSO"), etq.idProcesso);
    q.paramByName("AGRUPARPROCESSO").setAsString(etq.agruparProcesso);
    q.paramByName("UTILIZA_PROCESSO_PRODUCAO").setAsInteger(etq.utilizaProcessoProducao ? 1 : 0);
    q.paramByName("QTDE_VARA").setAsFloat(etq.qtdeVara);
    realOuNulo(q.paramByName("ID_RECIPIENTE_INDUSTRIAL"), etq.idRecipienteIndustrial);
    q.paramByName("TARA_TOTAL_VARA").setAsFloat(etq.taraTotalVara);
    q.paramByName("PESO_RECIPIENTE").setAsFloat(etq.pesoRecipiente);
    // For the origin ids, zero and null both become NULL.
    const auto semZero = [](Param& p, const QVariant& v) { nulo(v) || v.toDouble() == 0 ? p.clear() : real(p, v); };
    semZero(q.paramByName("ID_RECEPCAO_ORIGEM"), etq.idRecepcaoOrigem);
    semZero(q.paramByName("ID_RASTREIO_ORIGEM"), etq.idRastreioOrigem);
    // open rather than execSql, because the insert returns a row.
    q.open();
    estado.idLoteEntrada = q.field(0).asFloat();
    etq.idLoteEntradaGerado = estado.idLoteEntrada;
}

// reprocessou is set only when the procedure answered a non-null booking; retira undoes the
// reprocessing only in that case.
void reprocessaAnterior(const TEtiqueta& etq, EstadoEtiqueta& estado) {
    Query q(BancoPrincipal);
    // The procedure answers the ledger booking it made in its INOUT argument.
    q.setSql("CALL " + dialect::routine("KAPRO_PCP.PKG_LOTE_ENTRADA.REPROCESSA_ANTERIOR") + "(:id_lote_entrada, NULL)");
    real(q.paramByName("id_lote_entrada"), etq.idLoteAnteriorRep);
    q.open();
    if (!q.eof() && !q.field(0).isNull()) {
        estado.reprocessou = true;
        estado.idContaCorrente = double(q.field(0).asInteger());
    }
}

// One prepared statement runs once per internal label, with both parameters bound again on each
// pass.
void vinculaEtiquetasInternas(const TEtiqueta& etq, const EstadoEtiqueta& estado) {
    Query q(BancoPrincipal);
    q.setSql("UPDATE KAPRO_PCP.ETIQUETA_INTERNA SET ID_LOTE_ENTRADA = :id_lote_entrada WHERE ID_ETIQUETA_INTERNA = "
             ":ID_ETIQUETA_INTERNA");
    for (double id : etq.etiquetasInternas) {
        real(q.paramByName("id_lote_entrada"), estado.idLoteEntrada);
        q.paramByName("ID_ETIQUETA_INTERNA").setAsFloat(id);
        q.execSql();
    }
}

// The row gets its id from the sequence and the server's time and user, with a fixed message and
// origin 0.
void gravaProducaoAutomatica(const TEtiqueta& etq, const EstadoEtiqueta& estado) {
    Query q(BancoPrincipal);
    q.setSql(QStringList{
        "insert into kapro_pcp.producao_automatica (id_producao_automatica, id_linha_producao, id_pre_etiqueta,",
        "  id_lote_entrada, data_producao, data_criacao, usuario_criacao, string_plc, mensagem_erro, id_tabela_pcp,",
        "  origem_automatica)",
        "values (" + dialect::nextValue("kapro_pcp.sq_producao_automatica") +
            ", :id_linha_producao, :id_pre_etiqueta, :id_lote_entrada,",
        "  :data_producao, " + dialect::serverTime() + ", " + dialect::currentUser() +
            ", :string_plc, 'Gerado Lote Entrada (Saída de Produção)',",
        "  :id_tabela_pcp, 0)"});
    q.paramByName("id_linha_producao").setAsFloat(etq.idLinhaProducao);
    q.paramByName("id_pre_etiqueta").setAsFloat(etq.PreEtiquetaID);
    real(q.paramByName("id_lote_entrada"), estado.idLoteEntrada);
    q.paramByName("data_producao").setAsDateTime(etq.dataProducao);
    q.paramByName("string_plc").setAsString(StringPlc(etq));
    real(q.paramByName("id_tabela_pcp"), etq.idTabelaPcp);
    q.execSql();
}

// Adds the pieces to an existing row for the lot pair, or inserts one with a fresh id when the
// update touched no row.
void gravaLotesAbate(const TEtiqueta& etq, const EstadoEtiqueta& estado) {
    for (const TLoteAbate& lote : etq.listaLoteAbate) {
        Query q(BancoPrincipal);
        q.setSql(QStringList{"update kapro_pcp.lote_entrada_lote_abate set quantidade_peca = quantidade_peca + :quantidade_peca",
                             "where id_lote_entrada = :id_lote_entrada and id_lote_abate = :id_lote_abate"});
        real(q.paramByName("quantidade_peca"), lote.quantidadePeca);
        real(q.paramByName("id_lote_entrada"), estado.idLoteEntrada);
        real(q.paramByName("id_lote_abate"), lote.idLoteAbate);
        q.execSql();
        if (q.rowsAffected() > 0) continue;
        const double id = ProximoSequencial("KAPRO_PCP.SQ_LOTE_ENTRADA_LOTE_ABATE");
        q.setSql(QStringList{"insert into kapro_pcp.lote_entrada_lote_abate (quantidade_peca, id_lote_entrada_lote_abate,",
                             "  id_lote_entrada, id_lote_abate) values (:quantidade_peca, :id, :id_lote_entrada, :id_lote_abate)"});
        // Only :id is bound again after the SQL changes to the insert.
        q.paramByName("id").setAsFloat(id);
        q.execSql();
    }
}

// The function's result is not read; a failure reaches the caller only as an exception.
void alocaPrateleira(const TEtiqueta& etq, const EstadoEtiqueta& estado) {
    Query q(BancoPrincipal);
    q.setSql("SELECT " + dialect::routine("KAPRO_PCP.PKG_PRATELEIRA.ALOCA_PRATELEIRA") +
             "(:tipo_prateleira, :sequencial_produto, :id_lote_entrada)");
    q.paramByName("tipo_prateleira").setAsString(etq.tipoPrateleira);
    q.paramByName("sequencial_produto").setAsFloat(etq.sequencialProduto);
    real(q.paramByName("id_lote_entrada"), estado.idLoteEntrada);
    q.open();
}

// Sets the item to 'C' only where both the item id and the product sequence match.
void fechaItem(const TEtiqueta& etq) {
    Query q(BancoPrincipal);
    q.setSql(QStringList{" update /*PRG #8214*/ kapro_pcp.item_tabela_pcp set situacao = 'C'",
                         " where id_item_tabela_pcp = :id_item_tabela_pcp and sequencial_produto = :sequencial_produto"});
    real(q.paramByName("id_item_tabela_pcp"), etq.idItemTabelaPcp);
    q.paramByName("sequencial_produto").setAsFloat(etq.sequencialProduto);
    q.execSql();
}

// The take-back's statements, inside the caller's transaction.
void retira(const EstadoEtiqueta& estado, const TEtiqueta& etq, const QString& motivo) {
    // The reprocessing is undone before the label is cancelled, using the booking the reprocessing
    // step recorded.
    if (estado.reprocessou) {
        Query q(BancoPrincipal);
        q.setSql(dialect::callProcedure("KAPRO_PCP.PKG_LOTE_ENTRADA.DESFAZ_REPROCESSAMENTO",
                                        {"id_lote_anterior", "id_conta_corrente_lote"}));
        real(q.paramByName("id_lote_anterior"), etq.idLoteAnteriorRep);
        nulo(estado.idContaCorrente) ? q.paramByName("id_conta_corrente_lote").clear()
                                     : q.paramByName("id_conta_corrente_lote").setAsInteger(qint64(estado.idContaCorrente.toDouble()));
        q.execSql();
    }
    Query q(BancoPrincipal);
    q.setSql(dialect::callProcedure("KAPRO_PCP.PKG_LOTE_ENTRADA.CANCELA_IMPRESSAO", {"id_lote_entrada", "motivo"}));
    real(q.paramByName("id_lote_entrada"), estado.idLoteEntrada);
    q.paramByName("motivo").setAsString(motivo);
    q.execSql();
}

// Written once the take-back is committed: the log never claims one the database refused.
void registraDevolucao(const EstadoEtiqueta& estado, const TEtiqueta& etq, const QString& motivo) {
    // Carriage returns are replaced by spaces, so a message from mensagemGravacao stays on one log
    // line.
    kapro::env::registra("devolução", QString("caixa %1 (lote de entrada %2) retirada: %3")
                                          .arg(etq.numeroCaixa, estado.idLoteEntrada.toString(),
                                               QString(motivo).replace('\r', ' ')));
}

QString mensagemGravacao(const std::exception& e) {
    return "Problemas ao gerar Etiqueta Testeira! \r" + textoExcecao(e);
}

} // namespace

// The parameter names here must match the bindings in insereEtiqueta. The three production,
// validity and print dates are truncated to the day in SQL as well.
QStringList SqlInsereLoteEntrada() {
    return QStringList{
        "INSERT /*PRG #8214*/ INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao,",
        "  sequencial_produto, peso, tipo_movimento, especie_movimento, id_parametro_lote, data_validade, quantidade,",
        "  tipo_embalagem, tara_total, reimpressao, producao, reprocessamento, tara_embalagem, tara_caixa,",
        "  id_tabela_pcp, id_idioma, id_item_tabela_pcp, data_impressa, data_abate, id_lote_anterior,",
        "  data_congelamento, sexo, codigo_sif, id_local_producao, id_linha_producao, id_ordem_venda,",
        "  sequencial_pedido, id_pallet, nome_terminal, peso_padrao_real, ID_PROCESSO, AGRUPARPROCESSO,",
        "  UTILIZA_PROCESSO_PRODUCAO, QTDE_VARA, ID_RECIPIENTE_INDUSTRIAL, TARA_TOTAL_VARA, PESO_RECIPIENTE,",
        "  ID_RECEPCAO_ORIGEM, ID_RASTREIO_ORIGEM)",
        "VALUES (" + dialect::nextValue("kapro_pcp.sq_lote_entrada") +
            ", :numero_caixa, date_trunc('day', CAST(:data_producao AS timestamp)),",
        "  :sequencial_produto, :peso, :tipo_movimento, :especie_movimento, :id_parametro_lote,",
        "  date_trunc('day', CAST(:data_validade AS timestamp)), :quantidade, :tipo_embalagem, :tara_total,",
        "  :reimpressao, :producao, :reprocessamento, :tara_embalagem, :tara_caixa, :id_tabela_pcp, :id_idioma,",
        "  :id_item_tabela_pcp, date_trunc('day', CAST(:data_impressa AS timestamp)), :data_abate,",
        // The replaced box is referred to only when it exists: a reprocessing whose previous
        // label is gone still stores its new label.
        "  (SELECT a.id_lote_entrada FROM kapro_pcp.lote_entrada a",
        "    WHERE a.id_lote_entrada = CAST(:id_lote_anterior AS numeric)),",
        "  :data_congelamento, :sexo, :codigo_sif, :id_local_producao, :id_linha_producao, :id_ordem_venda,",
        "  :sequencial_pedido, :id_pallet, :nome_terminal, :peso_padrao_real, :ID_PROCESSO, :AGRUPARPROCESSO,",
        "  :UTILIZA_PROCESSO_PRODUCAO, :QTDE_VARA, :ID_RECIPIENTE_INDUSTRIAL, :TARA_TOTAL_VARA, :PESO_RECIPIENTE,",
        "  :ID_RECEPCAO_ORIGEM, :ID_RASTREIO_ORIGEM)",
        "RETURNING id_lote_entrada"};
}

// The pre-label reading, the piece count and the net weight in grams, joined by '%'. The 15
// significant digits round away binary noise, so 12.345 kg prints as 12345g.
QString StringPlc(const TEtiqueta& etq) {
    return etq.PreEtiquetasLeitura + "%" + FormatFloat("00", etq.PreEtiquetaQtdePecas, etq.separadores) + "%" +
           QString::number(etq.pesoLiquido * 1000, 'g', 15) + "g";
}

Gravacao GravaEtiqueta(TEtiqueta& etq, EstadoEtiqueta& estado, const OpcoesGravacao& opcoes) {
    Gravacao g;
    // The state is cleared first, so a failure never leaves the ids of an earlier label behind.
    estado = {};
    // The job's last stored label, until this one is stored.
    const QVariant anterior = etq.idLoteEntradaGerado;
    std::optional<Transaction> t;
    try {
        // The transaction begins inside the try, so a failure to begin is handled like any other
        // failure of the first stage.
        t.emplace(BancoPrincipal);
        insereEtiqueta(etq, estado);
        // Marked before its row can be seen: its outcome is not known until it is printed.
        MarcaEtiquetaEmCurso(estado.idLoteEntrada);
        // Reprocessing needs the label's flag, the caller's option and a previous box id, all
        // three.
        if (etq.reprocessamento == 1 && opcoes.reprocessaAnterior && !nulo(etq.idLoteAnteriorRep))
            reprocessaAnterior(etq, estado);
        if (!etq.etiquetasInternas.isEmpty()) {
            vinculaEtiquetasInternas(etq, estado);
            // They were read for the box: its first label takes them.
            etq.etiquetasInternas.clear();
        }
        if (etq.geraProducaoAutomatica) gravaProducaoAutomatica(etq, estado);
    } catch (const std::exception& e) {
        // The transaction ends before the unmarking; estado.idLoteEntrada may still be null here
        // if the insert itself failed.
        t.reset();
        DesmarcaEtiquetaEmCurso(estado.idLoteEntrada);
        estado = {};
        etq.idLoteEntradaGerado = anterior;
        g.mensagem = mensagemGravacao(e);
        return g;
    }

    // From here a failure keeps the label's record of why it was taken back.
    QString motivo;
    ResultadoGravacao resultado = ResultadoGravacao::Gravada;
    try {
        // Pieces are written only when the label asks for it and there is at least one slaughter
        // lot.
        const bool pecas = etq.atualizaLoteAbate == 1 && !etq.listaLoteAbate.isEmpty();
        // The label as stored, for the companions below to go back to alone.
        std::optional<Transaction> gravada;
        // The inner transaction opens only when there is a companion to write.
        if (pecas || etq.atualizaPrateleira) gravada.emplace(BancoPrincipal);
        if (pecas) {
            try {
                gravaLotesAbate(etq, estado);
            } catch (const std::exception& e) {
                g.mensagem = mensagemGravacao(e);
                // Each motive carries its code in front of the message; the take-back stores it
                // with the cancellation.
                motivo = "06-" + g.mensagem;
                resultado = ResultadoGravacao::Falhou;
            }
            // Only the job's first label carries the slaughter-lot pieces.
            etq.listaLoteAbate.clear();
        }
        // The shelf is not tried once the pieces have failed.
        if (resultado == ResultadoGravacao::Gravada && etq.atualizaPrateleira) {
            try {
                alocaPrateleira(etq, estado);
            } catch (const std::exception& e) {
                motivo = "01-" + textoExcecao(e);
                resultado = ResultadoGravacao::DevolvidaPrateleira;
            }
        }
        // Take-back order: undo the companions, cancel the label inside t, commit t, and only then
        // log and unmark, so nothing is logged for a take-back that did not commit.
        if (resultado != ResultadoGravacao::Gravada) {
            // gravada exists here: only the pieces and shelf steps set a failed result, and each
            // of them runs only when gravada was opened.
            gravada->rollback();
            retira(estado, etq, motivo);
            t->commit();
            registraDevolucao(estado, etq, motivo);
            DesmarcaEtiquetaEmCurso(estado.idLoteEntrada);
            estado = {};
            etq.idLoteEntradaGerado = anterior;
            g.resultado = resultado;
            return g;
        }
        // The companions are committed before the outer transaction, which commits last below.
        if (gravada) gravada->commit();
        if (opcoes.fechaItem) {
            // Closing the item is the validation's own business: its failure does not refuse the label.
            Transaction fecha(BancoPrincipal);
            try {
                fechaItem(etq);
                fecha.commit();
            } catch (const std::exception&) {
                fecha.rollback();
            }
        }
        // The label counts as stored only once this commit succeeds.
        t->commit();
    } catch (const std::exception& e) {
        // The commit (or the take-back) did not go through; a connection cut at the commit may
        // still have stored the label, so the take-back runs once the connection is back.
        t.reset();
        g.mensagem = mensagemGravacao(e);
        try {
            // Its own failure is swallowed: the label is reported as failed whether or not the
            // take-back went through.
            CancelaImpressao(etq, estado, "05-" + g.mensagem);
        } catch (const std::exception&) {
        }
        DesmarcaEtiquetaEmCurso(estado.idLoteEntrada);
        estado = {};
        etq.idLoteEntradaGerado = anterior;
        g.resultado = ResultadoGravacao::Falhou;
        return g;
    }
    g.resultado = ResultadoGravacao::Gravada;
    return g;
}

// Does nothing when no label id is held. Each attempt opens a fresh transaction; only
// connection-lost DbErrors are retried, at most three attempts in all. On success the state is
// cleared, so a second call is a no-op.
void CancelaImpressao(const TEtiqueta& etq, EstadoEtiqueta& estado, const QString& motivo) {
    if (nulo(estado.idLoteEntrada)) return;
    for (int tentativa = 1;; ++tentativa) {
        try {
            Transaction t(BancoPrincipal);
            retira(estado, etq, motivo);
            t.commit();
            registraDevolucao(estado, etq, motivo);
            DesmarcaEtiquetaEmCurso(estado.idLoteEntrada);
            estado = {};
            return;
        } catch (const DbError& e) {
            if (!e.connectionLost() || tentativa >= kTentativasDevolucao) throw;
        }
    }
}

void MarcaSegundaVia(const TEtiqueta& etq, bool marcada) {
    Query q(BancoPrincipal);
    // The flag is written into the SQL as the literal 1 or 0; only the id is bound.
    q.setSql(QString("update /*PRG #8214*/ kapro_pcp.lote_entrada set segunda_via = %1 where id_lote_entrada = "
                     ":id_lote_entrada")
                 .arg(marcada ? 1 : 0));
    real(q.paramByName("id_lote_entrada"), etq.idLoteEntrada);
    q.execSql();
}

// Returns the new second-copy id, or an invalid QVariant when the insert returned no row.
QVariant RegistraSegundaVia(const TEtiqueta& etq) {
    Query q(BancoPrincipal);
    q.setSql("INSERT INTO KAPRO_PCP.SEGUNDA_VIA (ID_LOTE_ENTRADA, ID_MOTIVO_SEGUNDA_VIA, ESTACAO) VALUES "
             "(:ID_LOTE_ENTRADA, :ID_MOTIVO_SEGUNDA_VIA, :ESTACAO) RETURNING ID_SEGUNDA_VIA");
    real(q.paramByName("ID_LOTE_ENTRADA"), etq.idLoteEntrada);
    real(q.paramByName("ID_MOTIVO_SEGUNDA_VIA"), etq.idMotivoSegundaVia);
    q.paramByName("ESTACAO").setAsString(etq.nomeTerminal);
    q.open();
    return q.eof() ? QVariant() : q.field(0).value();
}

void SegundaViaNaoImpressa(const TEtiqueta& etq, const QVariant& idSegundaVia) {
    Query q(BancoPrincipal);
    q.setSql(QStringList{"UPDATE /*PRG #8214*/ kapro_pcp.segunda_via SET impressa = 0",
                         " WHERE id_segunda_via = :id_segunda_via"});
    real(q.paramByName("id_segunda_via"), idSegundaVia);
    q.execSql();
    // The box's flag is recomputed from the copies still marked as printed: it stays 1 only while
    // another printed copy exists.
    Query m(BancoPrincipal);
    m.setSql(QStringList{"UPDATE /*PRG #8214*/ kapro_pcp.lote_entrada l",
                         "   SET segunda_via = CASE WHEN EXISTS (SELECT 1 FROM kapro_pcp.segunda_via s",
                         "                                        WHERE s.id_lote_entrada = l.id_lote_entrada",
                         "                                          AND s.impressa = 1) THEN 1 ELSE 0 END",
                         " WHERE l.id_lote_entrada = :id_lote_entrada"});
    real(m.paramByName("id_lote_entrada"), etq.idLoteEntrada);
    m.execSql();
}
