// The generic decoder on any bytes: no crash, no hang, a weight always finite, a frame it could
// not read leaves weight and stability as they were, TCP frames of the set length only.

#include "Entrada.h"
#include "weighing/TBalanca.h"

#include <cmath>

// Settings are offset by -2 so positions and sizes can go negative. Every later input chooses TCP
// or serial decoding for its next chunk.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    Entrada e(dados, tamanho);
    TBalanca b;
    b.setPosicaoCaracterEstabilizacao(e.ate(40) - 2);
    b.setCaracterPesoEstavel(QString(QChar(e.byte())));
    b.setPosicaoInicioPeso(e.ate(40) - 2);
    b.setTamanhoPeso(e.ate(24) - 2);
    // Going through int8_t makes decimals signed: a byte of 250 becomes -6.
    b.setCasasDecimaisPeso(int(int8_t(e.byte())));
    b.setUtilizaEstabilizacaoBalanca(e.ate(3));
    b.setQuantidadeVerificacoesPeso(e.ate(6));
    b.setUtilizaProtocoloPrt1(e.ate(4) == 0);
    b.setTamanhoBuffer(e.ate(48) - 4);
    b.setCaracterInicioString(e.ate(3) == 0 ? e.byte() : 2);
    // The length every TCP frame must have: the set buffer size when it is positive, else the
    // default frame size.
    const int n = b.TamanhoBuffer() > 0 ? b.TamanhoBuffer() : TBalanca::TamanhoQuadroTcpPadrao;

    while (!e.acabou()) {
        const bool tcp = e.bit();
        const QString texto = e.pedaco();
        if (tcp) {
            const QString quadro = b.geraStringLeitura(texto);
            EXIGE(quadro.isEmpty() || quadro.size() == n);
            EXIGE(b.BufferTcp().size() <= TBalanca::LimiteBufferTcp);
            continue;
        }
        // Snapshot before decoding, compared only when the frame could not be read.
        const double peso = b.Peso();
        const bool estavel = b.PesoEstavel();
        const int vezes = b.VezesPesoVerificado();
        b.processarString(texto);
        EXIGE(std::isfinite(b.Peso()));
        EXIGE(b.VezesPesoVerificado() >= 0);
        if (!b.StringProcessada()) {
            // NaN never equals itself, so a weight that stays NaN needs its own case.
            EXIGE(b.Peso() == peso || (std::isnan(peso) && std::isnan(b.Peso())));
            EXIGE(b.PesoEstavel() == estavel);
            EXIGE(b.VezesPesoVerificado() == vezes);
        } else if (b.UtilizaProtocoloPrt1()) {
            EXIGE(b.PesoEstavel());
        } else if (b.UtilizaEstabilizacaoBalanca() == 0 && b.QuantidadeVerificacoesPeso() == 0) {
            EXIGE(!b.PesoEstavel());
        }
    }
    return 0;
}
