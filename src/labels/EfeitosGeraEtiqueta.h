#pragma once

// What the label thread does to the station's windows, each effect by the name the station's
// thread gives it. The station window implements it over its own controls and queries; the
// thread calls every effect on the UI thread (AnfitriaoTarefas::executa) and waits for it, so
// an implementation is plain UI code. The thread calls only the effects its job reports to
// (TEtiqueta::janela); messages always.
//
// Errors: an effect may raise. The thread ignores the errors of the refreshes and of the
// confirmation panel; a message that raises is written to the error output.

#include <QString>

class EfeitosGeraEtiqueta {
public:
    virtual ~EfeitosGeraEtiqueta() = default;

    // MostraMensagemPadrao(texto, tamanhoFonte, disparaSomErro); returns when the operator has
    // closed it.
    virtual void MostraMensagemSincronizada(const QString& texto, int tamanhoFonte, bool disparaSomErro) = 0;
    // Status bar: panels cleared, simple-text mode, "Etiquetas : 1 de " + qtdEtiquetas.
    virtual void IniciaStatusImpressao(int qtdEtiquetas) = 0;
    // Gauge: maximum qtdEtiquetas, position 0.
    virtual void IniciaBarraProgresso(int qtdEtiquetas) = 0;
    // Gauge position + 1 (called for each label printed).
    virtual void AvancaBarraProgresso() = 0;
    // Status bar: "Etiquetas Impressas: " + impressas + " de " + qtdEtiquetas.
    virtual void AtualizaStatusImpressao(int impressas, int qtdEtiquetas) = 0;
    // Close and reopen Q_Rastreabilidade / Q_Resumo.
    virtual void AtualizaRastreabilidade() = 0;
    virtual void AtualizaResumo() = 0;
    // Close and reopen Q_BuscaPallet; a failure to reopen shows "Problemas com a impressão da
    // Etiqueta Pallet!" (font 20, error sound). Its handlers print pallet labels.
    virtual void AtualizaPallet() = 0;
    // Remember CODIGO_PRODUTO of Q_SaldoProducao, reopen it, go back to that product.
    virtual void AtualizaSaldoProducao() = 0;
    // Show (and repaint) / hide pnlConfirmaPesagem.
    virtual void MostraConfirmacaoPesagem() = 0;
    virtual void OcultaConfirmacaoPesagem() = 0;
    // The box's internal labels were linked to its label: close and reopen Q_EtiquetaInterna.
    virtual void AtualizaEtiquetaInterna() = 0;
    // A label of the job counts as done (printed, or stored by a job that does not print),
    // with its box number: called before the refreshes, so the window learns what was printed
    // only once it is known.
    virtual void EtiquetaConcluida(const QString& numeroCaixa) { (void)numeroCaixa; }
};
