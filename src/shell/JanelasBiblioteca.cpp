#include "JanelasBiblioteca.h"

// The library-wide windows arrive with the shared forms; until then nothing is created and
// escaping exceptions get the plain message box.
void criaJanelasBiblioteca() {}

void liberaJanelasBiblioteca() {}

TratadorExcecao tratadorJanelaErro() { return {}; }
