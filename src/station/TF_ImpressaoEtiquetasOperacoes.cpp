// Operations of the station window whose work arrives with the standard weight and print date,
// the tare and weight confirmation, the internal labels, the pallets and the GRF labels. Each
// records that it ran, so the product selection that calls them can be checked now.

#include "TF_ImpressaoEtiquetas.h"

// Standard weight and print date.
void TF_ImpressaoEtiquetas::ConfiguraPesoPadrao(bool alterou) {
    (void)alterou;
    registra("ConfiguraPesoPadrao");
}
void TF_ImpressaoEtiquetas::ConfiguraDataImpressao() { registra("ConfiguraDataImpressao"); }
void TF_ImpressaoEtiquetas::DefineDataProducao() { registra("DefineDataProducao"); }

// Tare, standard weight and industrial recipients.
void TF_ImpressaoEtiquetas::Atualiza_Tara() { registra("Atualiza_Tara"); }
void TF_ImpressaoEtiquetas::AtualizaPesoPadrao() { registra("AtualizaPesoPadrao"); }
void TF_ImpressaoEtiquetas::ndtPesoPadraoExit() { registra("ndtPesoPadraoExit"); }
void TF_ImpressaoEtiquetas::VerificaRecipienteIndustrial(const QString& codigo_produto) {
    (void)codigo_produto;
    registra("VerificaRecipienteIndustrial");
}
void TF_ImpressaoEtiquetas::SugereRecipienteIndustrial() { registra("SugereRecipienteIndustrial"); }
void TF_ImpressaoEtiquetas::CalculaTaraRecipiente() { registra("CalculaTaraRecipiente"); }

// Internal labels and product bar codes.
bool TF_ImpressaoEtiquetas::LeEtiquetasInternas() {
    registra("LeEtiquetasInternas");
    return false;
}
void TF_ImpressaoEtiquetas::LocalizaProdutoGTIN() { registra("LocalizaProdutoGTIN"); }

// Pallets and GRF labels.
void TF_ImpressaoEtiquetas::habilitarPallet(bool imprimeEtiquetaPallet) {
    (void)imprimeEtiquetaPallet;
    registra("habilitarPallet");
}
