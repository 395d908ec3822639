#pragma once

#include "AplicacaoBiblioteca.h"

// The windows that live as long as the library: the four search windows and the error
// window, created hidden at load and reused.
void criaJanelasBiblioteca();
// Frees them in the order they were created, clearing each reference before freeing it.
void liberaJanelasBiblioteca();
// The handler DBSync installs for exceptions that escape event handlers.
TratadorExcecao tratadorJanelaErro();
