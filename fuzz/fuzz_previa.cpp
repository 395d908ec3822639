// The ZPL reader and the label preview on any bytes, as the printer stand-in meets them: never
// a crash or a hang, commands always point into the input, no label larger than allowed, and
// every warning one line.

#include "Entrada.h"
#include "labels/PreviaZpl.h"
#include "labels/PreviaZplLeitor.h"

namespace {
constexpr qint64 kMaximo = 200'000;

PreviaZpl& Previa() {
    static PreviaZpl* p = [] {
        OpcoesPrevia o;
        o.maximoPontos = kMaximo;
        return new PreviaZpl(o);
    }();
    return *p;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QByteArray zpl(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    for (const ComandoZpl& c : LeComandosZpl(zpl)) {
        EXIGE(c.posicao >= 0 && c.posicao < zpl.size());
        EXIGE(c.codigo.size() <= 2);
        for (const char ch : c.parametros) EXIGE(ch != '\r' && ch != '\n');
    }
    PreviaZpl& p = Previa();
    p.desenha("~EG"); // each input starts with an empty graphics memory
    const ResultadoPrevia r = p.desenha(zpl);
    for (const QImage& img : r.etiquetas) EXIGE(qint64(img.width()) * img.height() <= kMaximo);
    for (const QString& a : r.avisos) EXIGE(!a.contains(QLatin1Char('\n')));
    return 0;
}
