// Operations of the station window whose work arrives with the internal labels, the pallets and
// the GRF labels. Each records that it ran, so the features that call them can be checked now.

#include "TF_ImpressaoEtiquetas.h"

// Internal labels and product bar codes.
bool TF_ImpressaoEtiquetas::LeEtiquetasInternas() {
    registra("LeEtiquetasInternas");
    return false;
}
void TF_ImpressaoEtiquetas::LocalizaProdutoGTIN() { registra("LocalizaProdutoGTIN"); }

