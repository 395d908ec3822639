#include "JanelasBiblioteca.h"

#include "TF_Erro.h"
#include "forms/JanelaBase.h"

// The order of creation is the order of release.
void criaJanelasBiblioteca() { F_Erro = Cria<TF_Erro>(); }

void liberaJanelasBiblioteca() {
    if (TF_Erro* janela = F_Erro) {
        F_Erro = nullptr;
        delete janela;
    }
}

TratadorExcecao tratadorJanelaErro() {
    return [](const std::exception& e) {
        if (F_Erro) F_Erro->Translate(e);
    };
}
