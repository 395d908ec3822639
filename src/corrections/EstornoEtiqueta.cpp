/*
 * Reverses a production label at a station. LeDireitosEstorno reads the user's rights, and
 * RecusaInicioEstorno checks them. VerificaEstorno loads the label and returns the first refusal
 * that applies, or the label plus any finished pallet it belongs to; PerguntaPalletEstorno turns
 * that pallet's id into a question. ExecutaEstorno then detaches the label, calls the package that
 * reverses it and reads back whether the reversal took effect or awaits approval. All of this runs
 * in one transaction, committed before the event is logged.
 */
#include "EstornoEtiqueta.h"

#include "IdentificacaoEtiqueta.h"

#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "platform/env/RegistroEstacao.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using kapro::db::Query;
namespace dialect = kapro::db::dialect;

namespace {

// Whole-number text: 1234 gives "1234".
QString texto(double v) { return QString::number(v, 'f', 0); }

// Runs one statement with a single float parameter, named id_lote_entrada unless another name is
// passed.
void exec(const QStringList& sql, double idLoteEntrada, const char* nome = "id_lote_entrada") {
    Query q(BancoPrincipal);
    q.setSql(sql);
    q.paramByName(nome).setAsFloat(idLoteEntrada);
    q.execSql();
}

// Names the sector that must reverse a label of another origin; an unknown origin gives empty
// text.
QString setor(const QString& origem) {
    if (origem == "M") return " deverá ser estornada pelo Miúdos!";
    if (origem == "P") return " deverá ser estornada pela Desossa!";
    if (origem == "E") return " deverá ser estornada pelo Embutidos!";
    if (origem == "I") return " deverá ser estornada pelo Industrializados!";
    if (origem == "T") return " deverá ser estornada pelo Tendal!";
    return {};
}

std::optional<PalletEstorno> palletDaEtiqueta(const EtiquetaCorrecao& e) {
    // Only a palletized item with a pallet id is checked.
    if (!e.itemPaletizado || e.idPallet.isNull()) return std::nullopt;
    Query q(BancoPrincipal);
    q.setSql(QStringList{"select /*PRG# 4902*/ p.situacao , p.id_pallet,",
                         "       (select count(1) from kapro_pcp.lote_entrada l where l.id_pallet = p.id_pallet ) qtde",
                         "  from kapro_pcp.pallet p", " where p.id_pallet = :id_pallet"});
    q.paramByName("id_pallet").setAsFloat(e.idPallet.toDouble());
    q.open();
    if (q.eof()) return std::nullopt;
    PalletEstorno p{q.fieldByName("id_pallet").asFloat(), q.fieldByName("situacao").asString(),
                    int(q.fieldByName("qtde").asInteger())};
    // A pallet in situation "I", or one with at most one box, raises no question.
    if (p.situacao == "I" || p.caixas <= 1) return std::nullopt;
    return p;
}

QVariant configuracaoWf() {
    try {
        return BuscaConfiguracao("UTILIZA_WF_PRODUCAO");
    } catch (const std::exception&) {
        // A plant without the setting has the workflow's behaviour.
        return {};
    }
}

} // namespace

// The user is trimmed and compared case-insensitively; no row gives a default DireitosEstorno.
DireitosEstorno LeDireitosEstorno(const QVariant& empresa, const QString& usuario) {
    Query q(BancoPrincipal);
    q.setSql(QStringList{"SELECT /*PRG# 4901*/ TIPO_PERMISSAO_ESTORNO, FORMA_LEITURA",
                         "  FROM KAPRO_PCP.PARAMETRO_USUARIO_ESTORNO", " WHERE UPPER(USUARIO) = UPPER(:USUARIO)",
                         "   AND CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    q.paramByName("USUARIO").setAsString(usuario.trimmed());
    q.paramByName("CODIGO_EMPRESA").setValue(empresa);
    q.open();
    if (q.eof()) return {};
    return {q.fieldByName("TIPO_PERMISSAO_ESTORNO").asString().trimmed(), q.fieldByName("FORMA_LEITURA").asString().trimmed()};
}

std::optional<AvisoCorrecao> RecusaInicioEstorno(const ContextoEstorno& c) {
    if (c.formaLeitura.trimmed().isEmpty())
        return AvisoCorrecao::caixa("ATENÇÃO: É necessário configurar a permissão de Estorno Produção para o usuário: em "
                                    "Parâmetros Módulo Produção -> Aba Permissões -> Aba Estorno Produção.");
    // Only reversing the last label needs a configured reason; null and 0 both count as none.
    if (c.tipo == TipoEstorno::Ultima && (c.idMotivo.isNull() || c.idMotivo.toDouble() == 0))
        return AvisoCorrecao::caixa("ATENÇÃO: É necessário configurar nos parâmetros da produção o motivo do estorno!");
    return std::nullopt;
}

AvisoCorrecao AvisoSemUltimaEtiqueta() {
    return AvisoCorrecao::caixa(
        "ATENÇÃO: Não foi encontrada a última etiqueta para esta Estação de Trabalho ou esta O.P! ");
}

AvisoCorrecao AvisoUltimaEtiquetaEmImpressao() {
    return AvisoCorrecao::estacao("Aguarde o término da impressão em andamento para estornar a última etiqueta!", 0, true);
}

VerificacaoEstorno VerificaEstorno(double idLoteEntrada, const QString& numeroInformado, const ContextoEstorno& c) {
    VerificacaoEstorno v;
    const bool ultima = c.tipo == TipoEstorno::Ultima;
    // An id of 0 or less skips the lookup and is reported as nonexistent.
    if (idLoteEntrada > 0) v.etiqueta = LeEtiquetaCorrecao(idLoteEntrada);
    if (!v.etiqueta) {
        // The typed number is shown only when the label was chosen, not for the last one.
        v.recusa = AvisoCorrecao::estacao(ultima ? QString("Número de Etiqueta inexistente!")
                                                 : "Número de Etiqueta inexistente! [" + numeroInformado.trimmed() + "]",
                                          0, true);
        return v;
    }
    const EtiquetaCorrecao& e = *v.etiqueta;
    const QString numero = e.numeroCaixa;
    // The checks run in order, and the first match refuses. With a 60-second limit, a last label
    // 90 seconds old is refused and aborts the command.
    if (ultima && c.limiteTempo < e.segundosEtiqueta) {
        v.recusa = AvisoCorrecao::caixa(IdentificacaoEtiqueta::MensagemLimiteTempo(c.limiteTempo, e.dataEtiqueta));
        v.abortaComando = true;
        return v;
    }
    // For a chosen label, an inactive layout refuses; a null flag passes.
    if (!ultima && !e.layoutAtivo.isNull() && e.layoutAtivo.toInt() == 0) {
        v.recusa = AvisoCorrecao::caixa("Layout (" + e.idLayoutExp.toString() +
                                        ") encontra-se Inativo! Alterar o layout do Produto Origem para prosseguir com "
                                        "a cópia! [" + numero + "]");
        v.abortaComando = true;
        return v;
    }
    if (ultima && e.possuiPreEtiqueta) {
        v.recusa = AvisoCorrecao::padrao("Operação não permitida! Última etiqueta gerada através da Pré-Etiqueta. "
                                         "Utilize o botão \"Estorno\" !",
                                         15, false);
        return v;
    }
    // A label of another origin is refused even when setor gives no text, with an empty warning.
    if (e.origem != c.origemEstacao) {
        // A label of no known sector is refused without a word.
        v.recusa = setor(e.origem).isEmpty() ? AvisoCorrecao{} : AvisoCorrecao::estacao("A Etiqueta " + numero + setor(e.origem), 20);
        return v;
    }
    if (e.estornada) {
        v.recusa = AvisoCorrecao::estacao("A Etiqueta " + numero + " já passou pelo Estorno!", 20, true);
        return v;
    }
    if (e.expedida) {
        v.recusa = AvisoCorrecao::estacao("A Etiqueta " + numero + " já foi Expedida!", 20, true);
        return v;
    }
    if (e.cancelada) {
        v.recusa = AvisoCorrecao::estacao("Etiqueta está Cancelada!");
        return v;
    }
    if (e.ordemEncerrada) {
        v.recusa = AvisoCorrecao::estacao("A Ordem de Produção " + e.idTabelaPcp.toString() + " já foi encerrada.");
        return v;
    }
    // The pallet is looked up only after every check has passed.
    v.pallet = palletDaEtiqueta(e);
    return v;
}

QString PerguntaPalletEstorno(double idPallet) {
    return "Atenção! Essa etiqueta pertence ao Pallet " + texto(idPallet) +
           " já finalizado, caso confirme a operação uma nova Etiqueta de Pallet será impressa!";
}

ResultadoEstorno ExecutaEstorno(const EtiquetaCorrecao& e, const ContextoEstorno& c) {
    const double id = e.idLoteEntrada;
    QString descricaoMotivo;
    // The reason's description is read before the transaction opens, under the same condition that
    // updates producao_automatica below.
    if (c.tipo == TipoEstorno::Escolhida && (c.utilizaEsteiraAutomatizada || e.prePesagem))
        descricaoMotivo = IdentificacaoEtiqueta::DescricaoMotivoEstorno(c.idMotivo.toString());

    kapro::db::Transaction t(BancoPrincipal);
    // Frees the shelf slot that holds the label.
    exec({" UPDATE /*PRG# 4902*/ kapro_pcp.item_prateleira ", "    SET id_lote_entrada = null ",
          "  WHERE id_lote_entrada =  :id_lote_entrada"},
         id);
    exec({dialect::callProcedure("KAPRO_PCP.PKG_LOTE_ENTRADA.APAGAR_PROCESSOS_FABRICACAO", {"ID_LOTE_ENTRADA"})}, id,
         "ID_LOTE_ENTRADA");
    if (c.tipo == TipoEstorno::Escolhida && (c.utilizaEsteiraAutomatizada || e.prePesagem)) {
        Query q(BancoPrincipal);
        q.setSql(QStringList{"UPDATE /*PRG# 4902*/ kapro_pcp.producao_automatica",
                             "   SET id_lote_entrada = null, mensagem_erro = :mensagem_erro",
                             " WHERE id_lote_entrada = :id_lote_entrada"});
        q.paramByName("mensagem_erro").setAsString("REGISTRO ESTORNADO - < " + descricaoMotivo + " > ");
        q.paramByName("id_lote_entrada").setAsFloat(id);
        q.execSql();
    }
    exec({"UPDATE /*PRG# 4902*/ kapro_pcp.etiqueta_interna", "   SET id_lote_entrada = null",
          " WHERE id_lote_entrada = :id_lote_entrada"},
         id);
    {
        Query q(BancoPrincipal);
        // The package is called only after the label is detached from shelf, processes, automated
        // production and internal labels.
        q.setSql(dialect::callProcedure("KAPRO_PCP.PKG_LOTE_ENTRADA.ESTORNA_LOTE_ENTRADA",
                                        {"id_lote_entrada", "id_motivo_estorno"}));
        q.paramByName("id_lote_entrada").setAsFloat(id);
        // A null reason binds 0.
        q.paramByName("id_motivo_estorno").setAsFloat(c.idMotivo.toDouble());
        q.execSql();
    }
    Query estado(BancoPrincipal);
    estado.setSql(QStringList{"SELECT /*PRG# 4902*/ estorno FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = :id"});
    estado.paramByName("id").setAsFloat(id);
    estado.open();
    // estorno = 1 on the label's row means the reversal took effect; a missing row counts as not.
    const bool efetivado = !estado.eof() && estado.fieldByName("estorno").asInteger() == 1;
    estado.close();

    ResultadoEstorno r;
    r.efetivado = efetivado;
    if (efetivado) {
        r.aviso = AvisoCorrecao::estacao("Estorno de Etiqueta realizado com sucesso!");
    } else {
        const QVariant wf = configuracaoWf();
        // A setting of 0 throws before the commit; null or any other value reports the reversal as
        // sent for approval.
        if (!wf.isNull() && wf.toInt() == 0)
            // The package neither reversed the label nor kept it for approval: nothing stays.
            throw Excecao("O estorno da Etiqueta " + e.numeroCaixa + " não foi efetivado pelo banco de dados!");
        r.aviso = AvisoCorrecao::estacao("Estorno encaminhado para aprovação!");
    }
    r.aviso.azul = true;
    // The log entry is written only after the commit succeeds.
    t.commit();
    kapro::env::registra("estorno", QString("caixa %1 (lote de entrada %2) %3, motivo %4%5")
                                        .arg(e.numeroCaixa, QString::number(qint64(id)),
                                             efetivado ? "estornada" : "encaminhada para aprovação",
                                             c.idMotivo.toString(),
                                             descricaoMotivo.isEmpty() ? QString() : " (" + descricaoMotivo + ")"));
    return r;
}
