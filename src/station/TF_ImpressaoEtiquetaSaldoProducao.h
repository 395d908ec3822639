#pragma once

#include "forms/TF_Pesquisa5.h"
#include "platform/db/Query.h"

class QLabel;
class QTimer;
class TF_ImpressaoEtiquetas;

// The production balance window ("Saldo Produção"): for the station's current order and
// product, what was planned, what is produced and what is still missing, refreshed every two
// seconds while it is shown. Items measured in boxes and in kilograms are shown apart.
class TF_ImpressaoEtiquetaSaldoProducao : public TF_Pesquisa5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaSaldoProducao(TF_ImpressaoEtiquetas* estacao);

    kapro::db::Query Q_SaldoProducao;
    QTimer* TimerSaldo;
    QLabel* ID_TABELA_PCP;
    QLabel* CONTRATO;
    QLabel* CLIENTE;
    QLabel* QUANTIDADE_PRODUZIR;
    QLabel* QUANTIDADE_PRODUZIDA;
    QLabel* FALTA_PRODUZIR;

    void FormShow() override;
    void FormClose(bool& podeFechar) override;
    void TimerSaldoTimer();
    void Q_SaldoProducaoAfterOpen();

protected:
    void hideEvent(QHideEvent* e) override;

private:
    TF_ImpressaoEtiquetas* estacao_;
};
