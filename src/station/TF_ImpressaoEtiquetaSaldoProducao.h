#pragma once

#include "forms/TF_Single_Form5.h"

// The production balance window ("Saldo Produção"); its grid and refresh arrive with the
// production balance.
class TF_ImpressaoEtiquetaSaldoProducao : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaSaldoProducao(QWidget* parent = nullptr) : TF_Single_Form5(parent) {
        setWindowTitle("Saldo Produção");
    }
};
