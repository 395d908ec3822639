#pragma once

#include "forms/TFilter5.h"
#include "platform/db/Query.h"

class QLabel;
class QProgressBar;
class QStatusBar;
class TF_ImpressaoEtiquetas;
class TNumEdit;

// The label-quantity dialog ("Informe a Quantidade de Etiquetas....."): in the station's
// multiple-label mode one confirmed weighing becomes as many identical boxes as the operator
// asks for. "&Imprimir" (Enter) starts the job through the station's print flow, whose thread
// shows its progress in the gauge and the status bar; "&Cancela" (Esc) asks the job to stop
// after the label in hand; "&Sair" (and the window's close box) ends any job first and leaves.
// One instance lives as long as the station window.
class TF_ImpressaoEtiquetaQuantidade : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaQuantidade(TF_ImpressaoEtiquetas* estacao);

    TNumEdit* nedQtdEtq;        // "Quantidade"
    QProgressBar* Gauge1;
    QLabel* Label2;             // status line
    QStatusBar* BarEtiquetas;
    QPushButton* B_Sair;        // "&Sair"; SpeedButton2 is "&Imprimir", SpeedButton1 "&Cancela"
    int qtde_etiquetas = 0;
    // QUANTIDADE_MAX_ETIQ_MULTIPLA of the station's company.
    kapro::db::Query Q_Parametros;

    void FormShow() override;
    // Sair and the close box: any job is asked to end and waited for.
    void FormClose(bool& podeFechar) override;
    void SpeedButton2Click() override;  // Imprimir
    void SpeedButton1Click() override;  // Cancela
    void B_SairClick();
    // The quantity's exit: refuses a quantity above the company's limit.
    void nedQtdEtqExit();
    // The job of the last "&Imprimir" ended (its thread says so): idle again.
    void ProcessoEncerrado();

    int Mostra();

protected:
    // Enter prints and Esc cancels, wherever the focus is.
    bool teclaPrevia(QKeyEvent* e) override;

private:
    // The limit check; false after its message.
    bool quantidadePermitida();
    double limite() const;
    TF_ImpressaoEtiquetas* estacao_;
};
