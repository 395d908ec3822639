#pragma once

// Hands a correction's print job (second copy, last-label reprint, pallet label) to the label
// thread, through whichever window effects and host the caller has (both may be null: then
// the job runs on its own and its messages go to the error output).

#include "labels/TGeraEtiquetaTesteira.h"

#include <memory>

class EfeitosGeraEtiqueta;
class AnfitriaoTarefas;

std::shared_ptr<TGeraEtiquetaTesteira> ImprimeTrabalhoCorrecao(const TEtiqueta& trabalho, EfeitosGeraEtiqueta* efeitos,
                                                               AnfitriaoTarefas* anfitriao,
                                                               ConfiguracaoGeraEtiqueta configuracao = {});
