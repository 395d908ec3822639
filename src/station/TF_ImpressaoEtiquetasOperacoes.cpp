// Operations of the station window whose work arrives with the internal labels, the pallets and
// the GRF labels. Each records that it ran, so the features that call them can be checked now.

#include "TF_ImpressaoEtiquetas.h"

// Pallets and GRF labels.
void TF_ImpressaoEtiquetas::habilitarPallet(bool imprimeEtiquetaPallet) {
    (void)imprimeEtiquetaPallet;
    registra("habilitarPallet");
}
void TF_ImpressaoEtiquetas::EncerraPalletCompleto() { registra("EncerraPalletCompleto"); }
