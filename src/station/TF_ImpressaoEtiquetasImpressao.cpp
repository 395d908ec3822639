// The station window's printing operations; the print flow arrives with the label printing.

#include "TF_ImpressaoEtiquetas.h"

void TF_ImpressaoEtiquetas::B_ReprocessamentoClick() { registra("B_ReprocessamentoClick"); }

QString TF_ImpressaoEtiquetas::ImprimeEtiqueta(int quantidade, const PesagemConfirmada& pesagem) {
    (void)quantidade;
    registra("ImprimeEtiqueta");
    ultimaPesagemConfirmada = pesagem;
    return {};
}
