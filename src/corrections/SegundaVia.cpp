/*
 * Decides who may copy or reprint labels, checks a second-copy request against the label's state
 * and its copy limit, builds the print job and finds the station's last label for the reprint.
 * Both flows share the employee-flag permission lookup and the inactive-layout refusal.
 * VerificaSegundaVia counts printed copies through CopiasImpressas, and TrabalhoReimpressao turns
 * a found label and the station's context into a TEtiqueta, where the presence of a reason tells a
 * second copy from a last-label reprint. Refusals come back as AvisoCorrecao values, and
 * abortaComando marks those where the caller's command is to stop.
 */
#include "SegundaVia.h"

#include "common/U_KAPRO.h"
#include "platform/db/Query.h"
#include "platform/env/RegistroEstacao.h"

using kapro::db::Query;

namespace {

// A person whose password was accepted but who lacks the right is refused: the station log
// keeps who asked for what.
bool permissao(const char* coluna, const QString& usuario, const QString& oQue) {
    Query q(BancoPrincipal);
    // The column name is spliced into the text rather than bound, and only the two fixed column
    // literals of the callers reach it.
    q.setSql(QStringList{QString("SELECT /*PRG #6312*/ %1").arg(coluna), "  FROM KAPRO_RH.FUNCIONARIO",
                         " WHERE USERNAME = :USUARIO"});
    q.paramByName("USUARIO").setAsString(usuario.trimmed());
    q.open();
    // Granted only when the employee row exists and the column holds exactly 1; a missing user, a
    // Null or any other value is refused and logged.
    const bool permite = !q.eof() && !q.field(0).isNull() && q.field(0).asInteger() == 1;
    if (!permite) kapro::env::registra("login", "recusado: " + usuario.trimmed() + " sem permissão para " + oQue);
    return permite;
}

} // namespace

bool PermiteSegundaVia(const QString& usuario) {
    return permissao("PERMITE_IMPRESSAO_2_VIA", usuario, "emitir segunda via de etiqueta");
}
bool PermiteReimpressao(const QString& usuario) {
    return permissao("PERMITE_REIMPRESSAO_ETIQUETAS", usuario, "reimprimir etiquetas");
}

QString MensagemSemPermissaoSegundaVia() {
    return "Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de "
           "funcionário!";
}
QString MensagemSemPermissaoReimpressao() {
    return "Usuário sem permissão para Reimprimir Etiquetas! Verificar permissões no cadastro de Funcionários, aba "
           "\"Produção\"!";
}

int CopiasImpressas(double idLoteEntrada) {
    Query q(BancoPrincipal);
    q.setSql(QStringList{" select count(id_lote_entrada) qtd_segunda_via", "   from kapro_pcp.segunda_via ",
                         "  WHERE id_lote_entrada =  :id_lote_entrada", "    AND impressa = 1"});
    q.paramByName("id_lote_entrada").setAsFloat(idLoteEntrada);
    q.open();
    // A count always returns one row, so an unknown label gives 0.
    return int(q.fieldByName("qtd_segunda_via").asInteger());
}

VerificacaoSegundaVia VerificaSegundaVia(double idLoteEntrada, const QString& numeroInformado, const QVariant& limite) {
    VerificacaoSegundaVia v;
    // Ids of 0 or below skip the lookup and fall into the not-found refusal.
    if (idLoteEntrada > 0) v.etiqueta = LeEtiquetaCorrecao(idLoteEntrada);
    if (!v.etiqueta) {
        v.recusa = AvisoCorrecao::estacao("Número de Etiqueta inexistente!", 0, true);
        return v;
    }
    const EtiquetaCorrecao& e = *v.etiqueta;
    if (e.expedida) {
        // Shipped since the dialog found it: the dialog's own wording.
        v.recusa = AvisoCorrecao::estacao("A Etiqueta " + e.numeroCaixa + " já foi Expedida!", 20, true);
        return v;
    }
    if (e.layoutAtivo.isNull() || e.layoutAtivo.toInt() == 0) {
        v.recusa = AvisoCorrecao::caixa("Operação não permitida! Tipo Etiqueta não informado no cadastro de Materiais, na "
                                        "Aba Geral!");
        v.abortaComando = true;
        return v;
    }
    // A Null limit becomes 0, and with a limit of 0 the limit warning below is always raised.
    const int maximo = limite.isNull() ? 0 : limite.toInt();
    const int copias = CopiasImpressas(e.idLoteEntrada);
    // With a limit of 2 and 2 printed copies, the warning and a refusal are raised, and that
    // refusal is an empty notice, so only the warning has text. With a limit of 3 and 1 copy,
    // there is no warning. With a limit of 0 on an unmarked label never copied, the warning is
    // shown and printing goes on.
    if (maximo <= copias) {
        v.avisoLimite = AvisoCorrecao::estacao("A quantidade permitida de 2° Via para etiqueta \"" + e.numeroCaixa +
                                                   "\" foi atingida. Limite: " + QString::number(maximo),
                                               15);
        // A label never copied still gets its first copy (the limit 0 allows one).
        if (e.segundaVia || copias > 0) v.recusa = AvisoCorrecao{};
    }
    (void)numeroInformado;
    return v;
}

TEtiqueta TrabalhoReimpressao(const EtiquetaCorrecao& e, const ContextoReimpressao& c, const QVariant& idMotivoSegundaVia) {
    TEtiqueta t;
    // No new lot record, no testeira validation and no shelf update; seta2ViaImpressa asks for the
    // copy to be recorded.
    t.geraLoteEntrada = false;
    t.validaTesteira = false;
    t.seta2ViaImpressa = true;
    t.idMotivoSegundaVia = idMotivoSegundaVia;
    // Only a second copy gives a reason; without one it is the last-label reprint.
    t.reimpressaoUltimaEtiqueta = idMotivoSegundaVia.isNull();
    // Passing the code through a number normalises it: "00123" prints as "123", and a non-numeric
    // code prints as "0".
    t.produtoReimpresso = e.codigoProduto.isEmpty() ? QString() : QString::number(e.codigoProduto.toLongLong());
    t.pesoReimpresso = e.peso;
    t.atualizaPrateleira = false;
    t.usaSpoolImpressora = false;
    // The product label is printed only when the label asks for it and the station's process
    // prints.
    t.imprimeTesteira = e.imprimeEtiquetaProduto && c.processoImprime;
    t.qtdEtiquetas = 1;
    t.numeroCaixa = e.numeroCaixa;
    t.portaImpressora = c.portaImpressora.trimmed();
    // The copy is recorded on the label it reprints, with the station, also for the last-label reprint.
    t.idLoteEntrada = e.idLoteEntrada;
    t.nomeTerminal = c.nomeTerminal;
    t.codigoEmpresa = c.codigoEmpresa;
    // Language precedence: the station's when it is set, else the label's when it is non-empty,
    // else the station's 0.
    if (c.idioma != 0)
        t.idIdioma = c.idioma;
    else if (!e.idIdioma.isNull() && !e.idIdioma.toString().isEmpty())
        t.idIdioma = e.idIdioma;
    else
        t.idIdioma = c.idioma;
    // The label's own primary layout is used only when layoutPadrao is on and the label has one;
    // otherwise the station's layoutImpressao is used.
    t.idLayoutImpressao = c.layoutPadrao && !e.idLayoutExp.isNull() && !e.idLayoutExp.toString().isEmpty()
                              ? e.idLayoutExp.toDouble()
                              : c.layoutImpressao;
    // The secondary label is the one of the label's own item, whichever primary layout is in
    // force: the station's current product and order may be another label's, or none.
    t.idLayoutImpressaoSecundaria = e.idLayoutExpSecundario.isNull() ? 0 : e.idLayoutExpSecundario.toDouble();
    return t;
}

std::optional<UltimaEtiqueta> BuscaUltimaEtiqueta(const QVariant& empresa, double idTabelaPcp,
                                                  const QString& nomeTerminal, const QString& origemOrdem) {
    Query q(BancoPrincipal);
    // Only produced or reversed labels qualify, newest by label date with ties broken by the
    // higher lot id; a Null box number reads as '0'.
    q.setSql(QStringList{
        "SELECT /*PRG# 4902*/ L.ID_LOTE_ENTRADA, COALESCE(L.NUMERO_CAIXA, '0') ULTIMA_ETIQUETA, L.ID_ITEM_TABELA_PCP,",
        "       L.ID_TABELA_PCP, L.DATA_ETIQUETA, L.PRODUCAO, L.ESTORNO",
        "  FROM KAPRO_PCP.LOTE_ENTRADA L",
        "  JOIN KAPRO_PCP.LINHA_PRODUCAO LI ON LI.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO",
        "  JOIN KAPRO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = L.ID_TABELA_PCP",
        " WHERE LI.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND (CAST(:ID_TABELA_PCP AS numeric) = 0 OR L.ID_TABELA_PCP = CAST(:ID_TABELA_PCP AS numeric))",
        "   AND T.ORIGEM = :ORIGEM",
        "   AND L.NOME_TERMINAL = :NOME_TERMINAL",
        "   AND (L.PRODUCAO = 1 OR L.ESTORNO = 1)",
        " ORDER BY L.DATA_ETIQUETA DESC, L.ID_LOTE_ENTRADA DESC",
        " LIMIT 1"});
    q.paramByName("CODIGO_EMPRESA").setValue(empresa);
    // An order id of 0 turns off the order filter through the CAST test, so the newest label of
    // any order on this terminal is taken.
    q.paramByName("ID_TABELA_PCP").setAsFloat(idTabelaPcp);
    q.paramByName("ORIGEM").setAsString(origemOrdem);
    q.paramByName("NOME_TERMINAL").setAsString(nomeTerminal);
    q.open();
    // A reversed last label is no label to reprint: the one before it was not asked for.
    if (q.eof() || q.fieldByName("ESTORNO").asInteger() == 1) return std::nullopt;
    return UltimaEtiqueta{q.fieldByName("ID_LOTE_ENTRADA").asFloat(), q.fieldByName("ULTIMA_ETIQUETA").asString().trimmed()};
}

std::optional<AvisoCorrecao> RecusaReimpressao(const std::optional<EtiquetaCorrecao>& e, const QString& numeroCaixa,
                                               bool& abortaComando) {
    // Cleared first, so the flag reports only this call's outcome.
    abortaComando = false;
    if (!e) return AvisoCorrecao::padrao("Etiqueta \"" + numeroCaixa + "\" não localizada !", 24, true);
    if (e->layoutAtivo.isNull() || e->layoutAtivo.toInt() == 0) {
        abortaComando = true;
        return AvisoCorrecao::caixa("Layout (" + e->idLayoutExp.toString() +
                                    ") encontra-se Inativo! Alterar o layout do Produto Origem para prosseguir com a copia!");
    }
    return std::nullopt;
}
