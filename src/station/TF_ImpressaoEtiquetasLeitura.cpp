// The station window's label reading: pre-labels (F9), production order labels in edtEtiqueta,
// the internal labels of a box (also F3 when the slaughter-lot panel is hidden), GTIN-13
// product codes and the line's bar-code product mode. The rules live in corrections/; here the
// station asks and applies.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ImpressaoEtiquetaConferencia.h"
#include "TF_ImpressaoEtiquetasLogin.h"
#include "TF_LeituraPreEtiqueta.h"
#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "corrections/CodigosProducao.h"
#include "forms/Saida.h"
#include "forms/TF_MensagemPadrao.h"
#include "weighing/PesagemBalanca.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include <memory>

namespace {

// A handler of the station run from another one: its refusal was shown, the caller goes on.
template <typename F> void semAbort(F f) {
    // Only Abort is swallowed here; any other exception still leaves through the caller, so a
    // failure that was not already shown is not hidden.
    try {
        f();
    } catch (const Abort&) {
    }
}

// Blank or non-numeric text gives 0, so " 123 " yields 123 and "12a" yields 0; callers treat 0 as
// no product.
qint64 numeroProduto(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

// Leaving edtEtiqueta runs the order-label handling. Enter either moves on to Edit2 or, when Edit2
// is disabled, runs that same handling directly.
void TF_ImpressaoEtiquetas::ligaLeitura() {
    defineSaida(edtEtiqueta, [this] { edtEtiquetaExit(); });
    connect(edtEtiqueta, &QLineEdit::returnPressed, this, &TF_ImpressaoEtiquetas::edtEtiquetaKeyPress);
}

// ------------------------------------------------------------------ bar-code product mode

bool TF_ImpressaoEtiquetas::ProdutoIdentificadoPorCodigoBarras() {
    registra("ProdutoIdentificadoPorCodigoBarras");
    // Bar-code product mode holds only when the line does not locate orders by bar code (flag 0)
    // and identifies the product to produce as "B". Any other combination, including no current
    // line, is the ordinary mode.
    const bool porCodigo = linha("LOCALIZA_OP_SAID_PROD_CODBARRA").toInt() == 0 &&
                           linha("IDENTIFICA_PRODUTO_PRODUZIR").toString().trimmed() == "B";
    // A pre-label read for the next box keeps the product fixed until its box is printed.
    if (vPreEtiquetasID > 0) return porCodigo;
    // In bar-code mode, Edit2 becomes read-only for a serial reader or under pre-weighing, so the
    // product can then come only from a read. Outside it, Edit2 is reopened for typing unless
    // pre-weighing is on, in which case its state is left alone.
    if (porCodigo)
        Edit2->setReadOnly(parametroPeriferico.TipoLeitor == "S" || vUtilizaPrePesagem);
    else if (!vUtilizaPrePesagem)
        Edit2->setReadOnly(false);
    return porCodigo;
}

void TF_ImpressaoEtiquetas::LocalizaProdutoGTIN() {
    registra("LocalizaProdutoGTIN");
    // The serial reader's packet, or the digits a keyboard reader typed.
    const QString codigo = (DadosEntrada.trimmed().isEmpty() ? codigoEAN13Lido : DadosEntrada).trimmed();
    // An empty read also drops any stale packet and leaves Edit2 untouched.
    if (codigo.isEmpty()) {
        codigoEAN13Lido.clear();
        return;
    }
    const std::optional<qint64> produto = LocalizaProdutoGtin(empresa(), codigo);
    if (produto) {
        // Edit2Exit runs with codigoEAN13LidoOld still holding the code only when the same GTIN is
        // read again over a non-empty Edit2. Any other read clears it first, and afterwards it
        // holds this read.
        if (Edit2->text().trimmed().isEmpty()) codigoEAN13LidoOld.clear();
        Edit2->setText(QString::number(*produto));
        if (codigoEAN13LidoOld != codigo) codigoEAN13LidoOld.clear();
        codigoEAN13Lido = codigo;
        semAbort([this] { Edit2Exit(); });
        codigoEAN13LidoOld = codigo;
    } else {
        // An unknown GTIN empties the product and its labels. Edit2Exit then runs on the empty
        // field, and focus returns to Edit2 for the next read.
        Edit2->clear();
        Desliga();
        mensagem(MensagemGtinNaoLocalizado(), 15);
        Label17->clear();
        Label22->clear();
        Label16->clear();
        semAbort([this] { Edit2Exit(); });
        Edit2->setFocus();
        codigoEAN13LidoOld.clear();
    }
    // Cleared on every path, so a later read with empty DadosEntrada cannot reuse this packet.
    codigoEAN13Lido.clear();
}

// ------------------------------------------------------------------ order labels

void TF_ImpressaoEtiquetas::edtEtiquetaKeyPress() {
    if (Edit2->isEnabled())
        Edit2->setFocus();
    else
        semAbort([this] { edtEtiquetaExit(); });
}

// Scans the order rows for the one whose ID_TABELA_PCP matches, taking the row number as the combo
// index. The combo change is made with signals blocked, then chaveOrdem_ is set and the click and
// close-up handlers run once explicitly. If the order is already selected, nothing reruns. The
// result is false when the query is closed or no row matches, and the cursor is then left on the
// last row.
bool TF_ImpressaoEtiquetas::selecionaOrdemLida(double idTabelaPcp) {
    if (!Q_OrdemProducao.active()) return false;
    for (int i = 0; i < Q_OrdemProducao.recordCount(); ++i) {
        Q_OrdemProducao.setRecNo(i);
        if (Q_OrdemProducao.fieldByName("ID_TABELA_PCP").asFloat() != idTabelaPcp) continue;
        if (cmbPrioridadeOP->currentIndex() != i) {
            {
                const QSignalBlocker bloqueio(cmbPrioridadeOP);
                cmbPrioridadeOP->setCurrentIndex(i);
            }
            chaveOrdem_ = idTabelaPcp;
            cmbPrioridadeOPClick();
            cmbPrioridadeOPCloseUp();
        }
        return true;
    }
    return false;
}

void TF_ImpressaoEtiquetas::edtEtiquetaExit() {
    registra("edtEtiquetaExit");
    const QString t = edtEtiqueta->text().trimmed();
    if (t.isEmpty()) return;
    auto naoLocalizada = [this] {
        MostraMensagemPadrao(MensagemOrdemNaoLocalizada(), 15, false);
        Habilita_Desabilita_Botoes(false);
        edtEtiqueta->clear();
    };
    // The process narrows the search only while the process panel is visible; otherwise 0 is
    // passed.
    const QVariant processo = !pnlProcesso->isHidden() ? login()->processo("ID_PROCESSO") : QVariant(0);
    const std::optional<OrdemEtiqueta> ordem = BuscaOrdemEtiqueta(DecompoeEtiquetaOrdem(t), processo);
    if (!ordem) return naoLocalizada();
    if (Edit2->isEnabled()) {
        // The order's product is written to Edit2 (empty when its code is 0), and Edit2Exit runs
        // only when that changes what Edit2 held.
        const QString produto = ordem->codigoProduto ? QString::number(ordem->codigoProduto) : QString();
        if (produto != Edit2->text().trimmed()) {
            Edit2->setText(produto);
            semAbort([this] { Edit2Exit(); });
        }
    }
    // The order must also be in the station's list. If it is not, the same refusal as for an
    // unknown label is shown.
    if (!selecionaOrdemLida(ordem->idTabelaPcp)) return naoLocalizada();
    edtEtiqueta->clear();
}

// ------------------------------------------------------------------ pre-labels

void TF_ImpressaoEtiquetas::tomaPreEtiqueta(const ResultadoPreEtiqueta& r) {
    // The pre-weighing flag is set before Edit2Exit so the product handling already sees it.
    vUtilizaPrePesagem = r.dados.utilizaPrePesagem;
    const QString produto = QString::number(r.dados.codigoProduto);
    Edit2->setText(produto);
    semAbort([this] { Edit2Exit(); });
    // The box is produced in the pre-label's order.
    if (r.dados.idTabelaPcp != 0 && idOrdemAtual() != r.dados.idTabelaPcp &&
        !selecionaOrdemLida(r.dados.idTabelaPcp)) {
        MostraMensagemPadrao(LeituraPreEtiqueta::MensagemOutraOrdem(r.dados.idTabelaPcp), 15, false);
        throw Abort();
    }
}

void TF_ImpressaoEtiquetas::btnLerPreEtiquetaClick() {
    registra("btnLerPreEtiquetaClick");
    // The automatic reopening flag is reread from the line on each click.
    vAumomatizarLeituraPreEtiquetaSaidaProducao = linha("PRE_ETIQUETA_SAIDA_PRODUCAO").toInt() == 1;
    if (!pesagemAtiva) {
        MostraMensagemPadrao("Atenção! Pesagem não esta ativa! ", 15, false);
        return;
    }
    // Reset before the dialog, so a cancelled read leaves no pre-label in force.
    vPreEtiquetasID = 0;
    vPreEtiquetasQtdePecas = 0;
    vPreEtiquetasEtiqueta.clear();

    std::unique_ptr<TF_LeituraPreEtiqueta> dialogo(Cria<TF_LeituraPreEtiqueta>(this));
    dialogo->utilizaPrePesagem = vUtilizaPrePesagem;
    dialogo->utilizaQuantidade = linha("UTILIZA_PRE_ETQ_QUANTIDADE").toInt() != 0;
    OpcoesPreEtiqueta& o = dialogo->leitura.opcoes;
    o.idAlfanumerico = linha("PRE_ETIQUETA_IDALFANUMERICO").toInt() == 1;
    o.utilizaPreEtqQuantidade = linha("UTILIZA_PRE_ETQ_QUANTIDADE").toInt() == 1;
    o.utilizaColetaAmostraLote =
        Q_Parametros.active() && !Q_Parametros.eof() && Q_Parametros.fieldByName("UTILIZA_COLETA_AMOSTRA_LOTE").asInteger() == 1;
    o.idLinhaProducao = linha("ID_LINHA_PRODUCAO");
    o.ordemAtual = idOrdemAtual();
    o.produtoAtual = numeroProduto(Edit2->text());
    dialogo->aoAceitar = [this](const ResultadoPreEtiqueta& r) { tomaPreEtiqueta(r); };

    if (dialogo->Mostra() != kapro::ui::mrOk) {
        // Cancelled (button or Esc): the automatic reopening stops.
        vAumomatizarLeituraPreEtiquetaSaidaProducao = false;
        return;
    }
    vPreEtiquetasID = dialogo->vID_PreEtiqueta;
    vPreEtiquetasEtiqueta = dialogo->edtEtiqueta->text();
    // Lines whose pre-labels name the order: the order list holds that order alone (the
    // station's order for a pre-label without one), and the operator cannot change it.
    if (linha("PRE_ETIQUETA_ID_TABELA_PCP").toInt() == 1) {
        // The current order item and product are kept as the old ones before the order list is
        // rebuilt.
        id_item_tabela_pcp_old = id_item_tabela_pcp_new;
        codigo_produto_old = codigo_produto_new;
        const double ordem = dialogo->idTabelaPcp != 0 ? dialogo->idTabelaPcp : idOrdemAtual();
        // IN-clause key 9 is refilled with the single order, and the order list is reopened for
        // the product in Edit2.
        LimpaClausulaIn(9);
        InsereClausulaIn(9, QVariant(ordem));
        reabreOrdemProducao(Edit2->text().trimmed());
        if (!Q_OrdemProducao.isEmpty()) {
            Q_OrdemProducao.first();
            const QSignalBlocker bloqueio(cmbPrioridadeOP);
            cmbPrioridadeOP->setCurrentIndex(0);
            chaveOrdem_ = ordemProducao("ID_TABELA_PCP");
        }
        cmbPrioridadeOP->setEnabled(false);
    }
    // The dialog's quantity text becomes the piece count (0 if it is not a number). Count and
    // product are then locked so the box is printed with the pre-label's values.
    TimerLeitorUSB->stop();
    DravikSpinEdit1->setValue(dialogo->FQtdePecas.trimmed().toInt());
    vPreEtiquetasQtdePecas = DravikSpinEdit1->value();
    semAbort([this] { DravikSpinEdit1Exit(); });
    DravikSpinEdit1->setReadOnly(true);
    Edit2->setReadOnly(true);
}

// ------------------------------------------------------------------ internal labels

bool TF_ImpressaoEtiquetas::LeituraEtiquetaTomaF3() { return LeEtiquetasInternas(); }

// The result is false only when the current product does not require internal labels, so F3 can be
// handled otherwise. Once the dialog has been shown, the result is true whether or not it was
// confirmed.
bool TF_ImpressaoEtiquetas::LeEtiquetasInternas() {
    registra("LeEtiquetasInternas");
    vProdutoExigeLeituraEtiqueta = detalhesComProduto() && detalhe("EXIGE_ETIQUETA_INTERNA").toInt() == 1;
    if (!vProdutoExigeLeituraEtiqueta) return false;

    std::unique_ptr<TF_ImpressaoEtiquetaConferencia> dialogo(Cria<TF_ImpressaoEtiquetaConferencia>(this));
    dialogo->empresa = empresa();
    dialogo->vIdItemTabelaPCP = itemAtual().toDouble();
    ConferenciaEtiquetasInternas& c = dialogo->conferencia;
    c.idItemTabelaPcp = dialogo->vIdItemTabelaPCP;
    c.produtoProducao = qint64(detalhe("CODIGO_PRODUTO").toDouble());
    // Labels read earlier for this box are handed over, so the dialog continues from them.
    for (const TEtiquetaInterna& e : etiquetaInterna)
        c.lidas.push_back({e.ID, e.CODIGO_BARRA, qint64(e.CODIGO_PRODUTO)});
    // A pending code of exactly the internal-label length is entered into the dialog as if typed.
    if (codigoProtudoEtiquetaInterna.size() == TamanhoCodigoEtiquetaInterna) {
        dialogo->edtCodBarManual->setText(codigoProtudoEtiquetaInterna);
        dialogo->edtCodBarManualExit();
    }
    // Weighing waits while the pieces are read, and the dialog reads with its own port: the
    // station's reader gives it up meanwhile and takes it back afterwards.
    const bool pesando = Timer2->isActive();
    Timer2->stop();
    // The scale file is not read meanwhile, so its absence is no fault of the other program.
    const bool arquivo = pesando && !login()->arquivo_balanca.isEmpty();
    if (arquivo) pesagem->vigiaArquivo(false);
    const bool leitorSerial = parametroPeriferico.TipoLeitor == "S";
    if (leitorSerial) FechaPortaComunicacao();
    dialogo->Mostra();
    // Everything is restored in reverse: reader port, then the weighing timer, then the scale-file
    // watch, each only if it was active before.
    if (leitorSerial) ConectaLeitorSerial();
    if (pesando) Timer2->start();
    if (arquivo) pesagem->vigiaArquivo(true);

    if (dialogo->vConfirmado) {
        // On confirmation the piece count becomes the number of labels read (three labels give 3).
        // The field is locked and greyed, and the station's list is replaced by the dialog's list.
        DravikSpinEdit1->setValue(int(c.lidas.size()));
        semAbort([this] { DravikSpinEdit1Exit(); });
        DravikSpinEdit1->setReadOnly(true);
        PintaFundo(DravikSpinEdit1, corCinza);
        QPalette p = DravikSpinEdit1->palette();
        p.setColor(QPalette::Text, Qt::gray);
        DravikSpinEdit1->setPalette(p);
        etiquetaInterna.clear();
        for (const EtiquetaInternaLida& e : c.lidas)
            etiquetaInterna.push_back({e.id, double(e.codigoProduto), e.codigoBarra});
    } else {
        // Without confirmation the list is dropped, and the count is zeroed only when the dialog
        // reports that its reads were cancelled.
        if (dialogo->cancelouLeituras) DravikSpinEdit1->setValue(0);
        etiquetaInterna.clear();
    }
    dialogo.reset();
    // The pending code is cleared on both paths, so it is never offered to the next dialog.
    codigoProtudoEtiquetaInterna.clear();
    Edit2->setFocus();
    return true;
}
