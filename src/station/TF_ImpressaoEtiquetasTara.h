#pragma once

#include "forms/TFilter5.h"

// The tare dialog of the station ("Informe a Tara..."); its fields arrive with the tare and
// weight confirmation.
class TF_ImpressaoEtiquetasTara : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasTara(QWidget* parent = nullptr) : TFilter5(parent) {
        setWindowTitle("Informe a Tara...");
    }
};
