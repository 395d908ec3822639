// The library's three entry points, with C linkage, as the host calls them.

#include "Biblioteca.h"

#include <QByteArray>

#include <exception>

#define KAPRO_EXPORT extern "C" __attribute__((visibility("default")))

KAPRO_EXPORT void DBSync(void* argumento1, void* handle, void* argumento3) {
    Biblioteca::DBSync(argumento1, handle, argumento3);
}

KAPRO_EXPORT void Ex_F_ImpressaoEtiquetasLogin(void* argumento1, bool modal) {
    Biblioteca::Ex_F_ImpressaoEtiquetasLogin(argumento1, modal);
}

KAPRO_EXPORT void LibExit() { Biblioteca::LibExit(); }

// For hosts that report what the library took over (the values of the parameters are never
// part of it). The text stays valid until the next call.
KAPRO_EXPORT const char* KaproResumoSessao() {
    static QByteArray texto;
    try {
        texto = Biblioteca::ResumoSessao().toUtf8();
    } catch (const std::exception& e) {
        texto = QByteArray("Erro: ") + e.what();
    }
    return texto.constData();
}

namespace {
// The load-time block.
struct Carga {
    Carga() { Biblioteca::CarregaBiblioteca(); }
} carga;
} // namespace
