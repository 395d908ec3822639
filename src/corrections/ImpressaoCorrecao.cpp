/*
 * Passes a correction's print job, with the caller's effects, host and configuration, straight to
 * TGeraEtiquetaTesteira::CriarEtq and returns the label thread it creates.
 */
#include "ImpressaoCorrecao.h"

std::shared_ptr<TGeraEtiquetaTesteira> ImprimeTrabalhoCorrecao(const TEtiqueta& trabalho, EfeitosGeraEtiqueta* efeitos,
                                                               AnfitriaoTarefas* anfitriao,
                                                               ConfiguracaoGeraEtiqueta configuracao) {
    return TGeraEtiquetaTesteira::CriarEtq(trabalho, efeitos, anfitriao, std::move(configuracao));
}
