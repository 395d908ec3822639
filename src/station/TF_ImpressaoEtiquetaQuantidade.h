#pragma once

#include "forms/TFilter5.h"

// The label quantity dialog ("Informe a Quantidade de Etiquetas....."); its fields arrive with
// the multiple-label feature.
class TF_ImpressaoEtiquetaQuantidade : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaQuantidade(QWidget* parent = nullptr) : TFilter5(parent) {
        setWindowTitle("Informe a Quantidade de Etiquetas.....");
    }
};
