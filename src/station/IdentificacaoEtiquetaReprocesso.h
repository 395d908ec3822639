#pragma once

#include "TF_ImpressaoEtiquetas.h"
#include "forms/TFilter5.h"

class QLineEdit;

// Asks which stored box to reprocess: its box number, typed (or read by a keyboard reader) into
// one field. The station's reprocessing command reaches it only through
// TF_ImpressaoEtiquetas::IdentificaEtiquetaReprocesso, the place of the label identification
// dialog; the command checks the box itself, whatever road found it.
class IdentificacaoEtiquetaReprocesso : public TFilter5 {
    Q_OBJECT
public:
    explicit IdentificacaoEtiquetaReprocesso(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // box number

    // OK only with a box number.
    void SpeedButton2Click() override;
    EtiquetaIdentificada identificada() const;
};
