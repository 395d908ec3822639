/*
 * Creates the library's long-lived windows into their global references and frees them through
 * libera, so each reference is already null when its window is destroyed. It also supplies an
 * exception handler that forwards to the error window.
 */
#include "JanelasBiblioteca.h"

#include "TF_Erro.h"
#include "forms/JanelaBase.h"
#include "forms/TF_PesquisaGlobal.h"
#include "forms/TF_PesquisaGlobal2.h"
#include "forms/TF_PesquisaGlobal5.h"
#include "forms/TF_PesquisaGlobal5Report.h"

namespace {
// Clears the library-wide reference before freeing what it pointed at.
template <typename T> void libera(T*& referencia) {
    T* janela = referencia;
    referencia = nullptr;
    delete janela;
}
} // namespace

void criaJanelasBiblioteca() {
    F_PesquisaGlobal = new TF_PesquisaGlobal;
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report;
    F_Erro = Cria<TF_Erro>();
}

void liberaJanelasBiblioteca() {
    libera(F_PesquisaGlobal);
    libera(F_PesquisaGlobal2);
    libera(F_PesquisaGlobal5);
    libera(F_PesquisaGlobal5Report);
    libera(F_Erro);
}

TratadorExcecao tratadorJanelaErro() {
    return [](const std::exception& e) {
        // Testing F_Erro makes the handler do nothing once liberaJanelasBiblioteca has cleared the
        // reference.
        if (F_Erro) F_Erro->Translate(e);
    };
}
