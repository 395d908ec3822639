// The packet reader on any bytes: every packet carries its start and stop strings, and what
// waits for its end stays bounded.

#include "Entrada.h"
#include "weighing/LeitorPacotes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    Entrada e(dados, tamanho);
    const QByteArray inicio = e.bytes().left(3);
    const QByteArray fim = e.bytes().left(3);
    SeparadorPacotes s;
    s.Configura(inicio, fim);
    while (!e.acabou()) {
        const QByteArray pedaco = e.bytes();
        for (const QByteArray& p : s.Recebe(pedaco)) {
            EXIGE(!p.isEmpty());
            if (!inicio.isEmpty()) EXIGE(p.startsWith(inicio));
            if (!fim.isEmpty()) EXIGE(p.endsWith(fim) && p.size() >= fim.size());
            if (!inicio.isEmpty() && !fim.isEmpty()) EXIGE(p.size() >= inicio.size() + fim.size());
        }
        EXIGE(s.Pendente().size() <= SeparadorPacotes::LimitePendente);
    }
    return 0;
}
