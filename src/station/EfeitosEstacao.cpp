/*
 * Implements the label job's callbacks by acting on a TF_ImpressaoEtiquetas station window.
 * Progress calls update the quantity dialog's gauge and status bar, but only when the station has
 * that dialog. The other calls forward to the station's own refresh methods or show and hide its
 * weighing confirmation panel. Its only state is the station pointer given at construction.
 */
#include "EfeitosEstacao.h"

#include "TF_ImpressaoEtiquetaQuantidade.h"
#include "TF_ImpressaoEtiquetas.h"
#include "forms/TF_MensagemPadrao.h"

#include <QFrame>
#include <QProgressBar>
#include <QStatusBar>

namespace {

// The quantity dialog's progress, when the station has the dialog.
TF_ImpressaoEtiquetaQuantidade* dialogo(TF_ImpressaoEtiquetas* e) { return e->F_ImpressaoEtiquetaQuantidade; }

} // namespace

void EfeitosEstacao::MostraMensagemSincronizada(const QString& texto, int tamanhoFonte, bool disparaSomErro) {
    MostraMensagemPadrao(texto, tamanhoFonte, disparaSomErro);
}

void EfeitosEstacao::IniciaStatusImpressao(int qtdEtiquetas) {
    // dialogo gives null when the station has no quantity dialog, which turns every progress call
    // into a no-op.
    if (auto* d = dialogo(estacao_)) {
        d->BarEtiquetas->clearMessage();
        // The status reads "1 de N" before any label prints. With 5 labels: "Etiquetas : 1 de 5".
        d->BarEtiquetas->showMessage("Etiquetas : 1 de " + QString::number(qtdEtiquetas));
    }
}

void EfeitosEstacao::IniciaBarraProgresso(int qtdEtiquetas) {
    if (auto* d = dialogo(estacao_)) {
        // With range 0 to qtdEtiquetas, each AvancaBarraProgresso adds one, and the bar is full
        // after the last label.
        d->Gauge1->setRange(0, qtdEtiquetas);
        d->Gauge1->setValue(0);
    }
}

void EfeitosEstacao::AvancaBarraProgresso() {
    if (auto* d = dialogo(estacao_)) d->Gauge1->setValue(d->Gauge1->value() + 1);
}

void EfeitosEstacao::AtualizaStatusImpressao(int impressas, int qtdEtiquetas) {
    if (auto* d = dialogo(estacao_))
        d->BarEtiquetas->showMessage("Etiquetas Impressas: " + QString::number(impressas) + " de " +
                                     QString::number(qtdEtiquetas));
}

void EfeitosEstacao::AtualizaRastreabilidade() {
    // Only what the operator sees is read again: the group is shown with piece traceability.
    if (!estacao_->utilizaControlePC || !estacao_->Q_Rastreabilidade.active()) return;
    // The product and PCP item are read from the closed query's parameters as arguments, before
    // AtualizaRastreabilidadeProduto runs. The query therefore reopens on the same ones it last
    // used.
    estacao_->Q_Rastreabilidade.close();
    estacao_->AtualizaRastreabilidadeProduto(estacao_->Q_Rastreabilidade.paramByName("codigo_produto").value().toString(),
                                             estacao_->Q_Rastreabilidade.paramByName("id_item_tabela_pcp").value().toDouble());
}

void EfeitosEstacao::AtualizaResumo() { estacao_->ReabreResumo(); }

void EfeitosEstacao::AtualizaPallet() { estacao_->AtualizaPalletImpressao(); }

void EfeitosEstacao::AtualizaSaldoProducao() {
    // The process grid is refreshed only while its panel is visible.
    if (!estacao_->pnlProcesso->isHidden()) estacao_->atualizarGridProdutosProcessos();
}

void EfeitosEstacao::MostraConfirmacaoPesagem() {
    estacao_->pnlEtiquetaExpedida->show();
    // repaint paints the panel at once instead of waiting for the event loop.
    estacao_->pnlEtiquetaExpedida->repaint();
}

void EfeitosEstacao::OcultaConfirmacaoPesagem() { estacao_->pnlEtiquetaExpedida->hide(); }

void EfeitosEstacao::AtualizaEtiquetaInterna() {
    // The internal labels read for the box belong to it now (their query arrives with the label
    // reading).
    estacao_->registra("qEtq");
}

void EfeitosEstacao::EtiquetaConcluida(const QString& numeroCaixa) { estacao_->EtiquetaConcluida(numeroCaixa); }
