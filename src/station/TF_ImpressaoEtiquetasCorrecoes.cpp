// The station window's work on labels already stored: reversal, second copy and last label,
// pallets, pre-labels and label reading. Their bodies arrive with those features; the reversal
// already keeps its first rule, since the key reaches it even with the button disabled.

#include "TF_ImpressaoEtiquetas.h"

#include <QPushButton>

void TF_ImpressaoEtiquetas::B_EstornoClick() {
    registra("B_EstornoClick");
    // F11 comes here whatever the button's state: a disabled button only re-applies the print date.
    if (!B_Estorno->isEnabled()) {
        ConfiguraDataImpressao();
        return;
    }
}

void TF_ImpressaoEtiquetas::b_EstornaUltimaEtiquetaClick() { registra("b_EstornaUltimaEtiquetaClick"); }
void TF_ImpressaoEtiquetas::B_SegundaViaClick() { registra("B_SegundaViaClick"); }
void TF_ImpressaoEtiquetas::B_UltimaEtiquetaClick() { registra("B_UltimaEtiquetaClick"); }
void TF_ImpressaoEtiquetas::b_palletClick() { registra("b_palletClick"); }
void TF_ImpressaoEtiquetas::b_reabrirpalletClick() { registra("b_reabrirpalletClick"); }
