// Operations of the station window whose work arrives with the internal labels, the pallets and
// the GRF labels. Each records that it ran, so the features that call them can be checked now.

#include "TF_ImpressaoEtiquetas.h"

