#include "TratamentoExcecao.h"

#include "common/Excecoes.h"
#include "platform/ui/Dialogs.h"

#include <cstdio>

namespace {
TratadorExcecao tratadorAtual;
} // namespace

void instalaTratadorExcecao(TratadorExcecao tratador) { tratadorAtual = std::move(tratador); }

void trataExcecao(const std::exception& e) {
    if (dynamic_cast<const Abort*>(&e)) return;
    try {
        if (tratadorAtual) return tratadorAtual(e);
        kapro::ui::messageBox(textoExcecao(e), "Erro", {"OK"}, "erro");
    } catch (const std::exception& inner) {
        // A failing handler must not take the station down with it, nor hide its error.
        std::fprintf(stderr, "kapro: %s\n", inner.what());
        try {
            kapro::ui::messageBox(textoExcecao(inner), "Erro", {"OK"}, "erro");
        } catch (...) {
        }
    }
}
