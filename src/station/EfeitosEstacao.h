#pragma once

// What the label jobs do to the station window, each effect by its name: the label thread
// calls every one on the UI thread and waits for it, so these are plain window code. The
// progress (gauge and status bar) is the label-quantity dialog's, for jobs of several labels.

#include "labels/EfeitosGeraEtiqueta.h"

class TF_ImpressaoEtiquetas;

class EfeitosEstacao : public EfeitosGeraEtiqueta {
public:
    explicit EfeitosEstacao(TF_ImpressaoEtiquetas* estacao) : estacao_(estacao) {}

    void MostraMensagemSincronizada(const QString& texto, int tamanhoFonte, bool disparaSomErro) override;
    void IniciaStatusImpressao(int qtdEtiquetas) override;
    void IniciaBarraProgresso(int qtdEtiquetas) override;
    void AvancaBarraProgresso() override;
    void AtualizaStatusImpressao(int impressas, int qtdEtiquetas) override;
    void AtualizaRastreabilidade() override;
    void AtualizaResumo() override;
    void AtualizaPallet() override;
    void AtualizaSaldoProducao() override;
    void MostraConfirmacaoPesagem() override;
    void OcultaConfirmacaoPesagem() override;
    void AtualizaEtiquetaInterna() override;
    void EtiquetaConcluida(const QString& numeroCaixa) override;

private:
    TF_ImpressaoEtiquetas* estacao_;
};
