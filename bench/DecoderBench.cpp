// Frames decoded per second by each scale decoder (the station's whole decision: decoding,
// stability, offer) against a plain scan of the same bytes, in the same run. Goal: decoding is
// never the bottleneck, at least 100,000 frames a second per decoder (a scale sends at most 80).
// Also the time from an offering frame written to a pseudo-terminal to the offer handed out by
// the scale wiring (channel, packet reader, decoder), against the decoder call alone: the
// generic decoder with its stability character, and Toledo on a repeated settled frame.
// Goal: under 5 ms.
//
//   bench_decoder [benchmark options]

#include "RatioReporter.h"

#include "weighing/DecodificadorBalanca.h"
#include "weighing/PesagemBalanca.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <map>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Builds synthetic frames for five scale models and feeds them round-robin to a configured
// DecodificadorBalanca through its serial or TCP entry, beside a character-sum scan of the same
// Toledo frames. The pseudo-terminal benchmarks connect a PesagemBalanca to a raw pty, write one
// frame on the master side and run an event loop until its leitura signal carries an offer, timing
// that by hand. Relatorio keeps each benchmark's median by function name. After all runs, main
// turns those medians into frames per second and into the pty-to-decoder ratio.
const QString STX = QString(QChar(2));
const QString ETX = QString(QChar(3));

// Rounds kilograms to whole grams and zero-pads to six digits: 12.5 kg gives 12500.5, truncated to
// 12500, printed "012500".
QString Digitos(double kg) {
    return QString::asprintf("%06lld", static_cast<long long>(kg * 1000 + 0.5));
}

// A box put down and taken off again: moving readings, then settled ones, then the empty scale.
QStringList Quadros(const QString& modelo) {
    QStringList q;
    // Any model name not matched below, GENERICA included, gets the generic layout: start,
    // stability character, six digits, end.
    auto quadro = [&](double kg, bool estavel) {
        const QString m = estavel ? "E" : "I";
        if (modelo == "LIDER") return STX + QString::asprintf("%07.3f", kg) + m + ETX;
        if (modelo == "TOLEDO") return STX + "1" + m + "0" + Digitos(kg) + "000000\r";
        if (modelo == "LIBRATEK") return STX + m + ",GS,000000000001," + QString::asprintf("%7.3f", kg) + ETX;
        if (modelo == "DIGITRON") return STX + m + QString::asprintf("%07.3f", kg) + ETX;
        return STX + m + Digitos(kg) + ETX;
    };
    // There are 16 boxes of 16 frames, 256 in all, weighing 10 to 11.875 kg in 0.125 kg steps. The
    // moving readings are 1/5 to 4/5 of the weight, e.g. 2, 4, 6 and 8 kg for box 0.
    for (int caixa = 0; caixa < 16; ++caixa) {
        const double kg = 10 + caixa * 0.125;
        for (int k = 0; k < 4; ++k)
            q << quadro(kg * (k + 1) / 5, false);
        for (int k = 0; k < 8; ++k)
            q << quadro(kg, true);
        for (int k = 0; k < 4; ++k)
            q << quadro(0, true);
    }
    return q;
}

// Models differ only in routine type ("G" for GENERICA, "M" otherwise), in the end character (13
// for Toledo, whose frame ends in CR) and in weight length (7 for Digitron, whose "%07.3f" gives
// "010.000").
TParametrizacaoPeriferico Parametros(const QString& modelo) {
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.Balanca = modelo;
    p.TipoRotinaBalanca = modelo == "GENERICA" ? "G" : "M";
    p.CaracterInicio = 2;
    p.CaracterFim = modelo == "TOLEDO" ? 13 : 3;
    p.CaracterEstab = "E";
    p.CaracterOsc = "I";
    p.NumeroDecimais = 3;
    p.PosicoesInicioEstab = 2;
    p.PosicoesInicioPeso = 3;
    p.TamanhoString = modelo == "DIGITRON" ? 7 : 6;
    p.UtilizaEstabilizacaoBalanca = 1;
    return p;
}

// This context is passed unchanged with every frame that is decoded.
ContextoPesagem Contexto() {
    ContextoPesagem c;
    c.pesagemAtiva = true;
    c.p_tara = 0.5;
    c.detalhesProdutoAbertos = true;
    c.produtoEscolhido = true;
    return c;
}

// What any reader of the frames does at the least: touch every character once.
void VarreduraSimples(benchmark::State& state) {
    // Only the Toledo frames are scanned; main uses this scan as the ratio baseline.
    const QStringList quadros = Quadros("TOLEDO");
    qsizetype i = 0;
    for (auto _ : state) {
        // The index wraps modulo 256, so each iteration takes the next frame of the sequence.
        const QString& q = quadros[i++ % quadros.size()];
        unsigned soma = 0;
        for (const QChar c : q)
            soma += c.unicode();
        benchmark::DoNotOptimize(soma);
    }
    // kIsRate divides iterations by elapsed time, so the counter reads frames per second.
    state.counters["quadros/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void Decodifica(benchmark::State& state, const QString& modelo, bool tcp) {
    const QStringList quadros = Quadros(modelo);
    DecodificadorBalanca d;
    TParametrizacaoPeriferico p = Parametros(modelo);
    // One frame per TCP read, the frame length the scale sends after its start character.
    if (tcp) p.TamanhoBuffer = int(quadros[0].size()) - 1;
    // For Toledo, 17 - 1 = 16 characters; for the generic frame, 9 - 1 = 8. The value is set
    // before Configura reads the parameters.
    d.Configura(p);
    // The same order, Configura and then ProducaoIniciada before any frame, is used by both offer
    // benchmarks.
    d.ProducaoIniciada();
    const ContextoPesagem c = Contexto();
    qsizetype i = 0;
    for (auto _ : state) {
        const QString& q = quadros[i++ % quadros.size()];
        if (tcp)
            benchmark::DoNotOptimize(d.DadosTcp(q, c));
        else
            benchmark::DoNotOptimize(d.PacoteSerial(q, c));
    }
    state.counters["quadros/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// An offering frame from the scale's side of a pseudo-terminal to the offer signalled.
void QuadroAteOferta(benchmark::State& state, const QString& modelo) {
    int mestre = -1, escravo = -1;
    char nome[256] = {};
    if (::openpty(&mestre, &escravo, nome, nullptr, nullptr) != 0) {
        state.SkipWithError("openpty");
        return;
    }
    // Raw mode makes the terminal pass the frame bytes unchanged, so Toledo's CR is not turned
    // into a newline. The benchmark's slave descriptor is then closed, and the wiring opens the
    // device by the name openpty returned.
    termios t{};
    ::tcgetattr(escravo, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(escravo, TCSANOW, &t);
    ::close(escravo);
    TParametrizacaoPeriferico p = Parametros(modelo);
    p.balancaComunicacao = "S";
    p.PortaComunicacao = QString::fromLocal8Bit(nome);
    QTemporaryDir dir;
    PesagemBalanca pesagem;
    pesagem.setArquivoPortas(dir.filePath("PORT.INI"));
    // The function Contexto itself is handed over, not one context value.
    pesagem.setContexto(Contexto);
    pesagem.decodificador().ProducaoIniciada();
    if (!pesagem.conecta(p, 0)) {
        state.SkipWithError("the pseudo-terminal did not open");
        ::close(mestre);
        return;
    }
    // Index 8 is the fifth settled frame of the first box, 10 kg.
    const QByteArray quadro = Quadros(modelo)[8].toLatin1();
    QEventLoop laco;
    // Readings that carry no offer leave the loop running.
    QObject::connect(&pesagem, &PesagemBalanca::leitura, &laco, [&laco](const ResultadoLeitura& r) {
        if (r.oferta == Oferta::Oferece) laco.quit();
    });
    QTimer guarda;
    guarda.setSingleShot(true);
    // After 2 s the guard exits the loop with 1, so envia returns -1 and the benchmark is skipped.
    QObject::connect(&guarda, &QTimer::timeout, &laco, [&laco] { laco.exit(1); });
    auto envia = [&] {
        // The timer restarts at each send, so the limit applies per frame.
        guarda.start(2000);
        const auto inicio = std::chrono::steady_clock::now();
        if (::write(mestre, quadro.constData(), size_t(quadro.size())) != quadro.size()) return -1.0;
        if (laco.exec() != 0) return -1.0;
        // The time runs from just before the write to the offer, in seconds, as SetIterationTime
        // expects.
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    };
    // The scale has been sending that weight already: every frame of it offers.
    envia();
    // Both warm-up sends are untimed and their results are ignored.
    envia();
    for (auto _ : state) {
        const double segundos = envia();
        if (segundos < 0) {
            state.SkipWithError("no offer within 2 s");
            break;
        }
        // Manual time is used because the pty benchmarks are registered with UseManualTime.
        state.SetIterationTime(segundos);
    }
    pesagem.fecha();
    ::close(mestre);
}

// The decoder call alone on the same offering frame.
void SoDecodificador(benchmark::State& state, const QString& modelo) {
    DecodificadorBalanca d;
    d.Configura(Parametros(modelo));
    d.ProducaoIniciada();
    const QString quadro = Quadros(modelo)[8];
    const ContextoPesagem c = Contexto();
    // One untimed call first, so the timed calls decode a repeat of that frame, as the pty case
    // does after its warm-ups.
    d.PacoteSerial(quadro, c);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.PacoteSerial(quadro, c));
}

void OfertaGenericaPty(benchmark::State& s) {
    QuadroAteOferta(s, "GENERICA");
}
void OfertaToledoPty(benchmark::State& s) {
    QuadroAteOferta(s, "TOLEDO");
}
void OfertaGenericaDecodificador(benchmark::State& s) {
    SoDecodificador(s, "GENERICA");
}
void OfertaToledoDecodificador(benchmark::State& s) {
    SoDecodificador(s, "TOLEDO");
}

void Lider(benchmark::State& s) {
    Decodifica(s, "LIDER", false);
}
void Toledo(benchmark::State& s) {
    Decodifica(s, "TOLEDO", false);
}
void LibraTek(benchmark::State& s) {
    Decodifica(s, "LIBRATEK", false);
}
void Digitron(benchmark::State& s) {
    Decodifica(s, "DIGITRON", false);
}
void Generica(benchmark::State& s) {
    Decodifica(s, "GENERICA", false);
}
void ToledoTcp(benchmark::State& s) {
    Decodifica(s, "TOLEDO", true);
}
void GenericaTcp(benchmark::State& s) {
    Decodifica(s, "GENERICA", true);
}

// Each decode benchmark runs at least 0.2 s, 10 times, and only the aggregates (mean, median,
// stddev) are reported. The pty ones run a fixed 300 iterations, 5 times.
BENCHMARK(VarreduraSimples)->MinTime(0.2)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(Lider)->MinTime(0.2)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(Toledo)->MinTime(0.2)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(LibraTek)->MinTime(0.2)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(Digitron)->MinTime(0.2)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(Generica)->MinTime(0.2)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(ToledoTcp)->MinTime(0.2)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(GenericaTcp)->MinTime(0.2)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(OfertaGenericaPty)->UseManualTime()->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(OfertaToledoPty)->UseManualTime()->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(OfertaGenericaDecodificador)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(OfertaToledoDecodificador)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true);

// The ratios, and each decoder's frames per second from its median time.
class Relatorio : public RatioReporter {
public:
    // The base reporter still prints everything. No registration sets a time unit, so the medians
    // kept here are in nanoseconds.
    void ReportRuns(const std::vector<Run>& runs) override {
        RatioReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.aggregate_name == "median") nanos_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    double mediana(const std::string& nome) const {
        const auto i = nanos_.find(nome);
        // Returns 0 when a benchmark did not run, e.g. when it was filtered out.
        return i == nanos_.end() ? 0 : i->second;
    }
    double piorQuadrosPorSegundo() const {
        double pior = 0;
        for (const auto& [nome, ns] : nanos_) {
            // The scan, every name starting with "Oferta" and any zero time are left out.
            if (nome == "VarreduraSimples" || nome.rfind("Oferta", 0) == 0 || ns <= 0) continue;
            // A median of 2000 ns gives 500,000 frames per second.
            const double porSegundo = 1e9 / ns;
            std::printf("%s: %.0f frames/s\n", nome.c_str(), porSegundo);
            // A value of 0 means no decoder has been seen yet, and 0 is also what returns if none
            // ran.
            if (pior == 0 || porSegundo < pior) pior = porSegundo;
        }
        return pior;
    }

private:
    std::map<std::string, double> nanos_;
};

} // namespace

int main(int argc, char** argv) {
    // The event loop and timer in the pty benchmarks need this application object.
    QCoreApplication app(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    // The flag needs a writable char array and is inserted right after the program name, ahead of
    // the user's flags. The args vector lives in main, so it outlasts Initialize.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    Relatorio relatorio;
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    relatorio.printRatios("VarreduraSimples", "");
    const double pior = relatorio.piorQuadrosPorSegundo();
    std::printf("slowest decoder (medians of 10 interleaved runs): %.0f frames/s (goal >= 100000)\n", pior);
    for (const char* modelo : {"Generica", "Toledo"}) {
        const double pty = relatorio.mediana(std::string("Oferta") + modelo + "Pty");
        const double so = relatorio.mediana(std::string("Oferta") + modelo + "Decodificador");
        // Nanoseconds are divided by 1e6 for ms and by 1e3 for us: 1,200,000 ns and 800 ns print
        // 1.200 ms, 0.800 us, ratio 1500.0. The ratio is 0 when the decoder median is missing.
        std::printf("%s frame to offer: %.3f ms (goal < 5 ms); decoder alone %.3f us; ratio %.1f\n", modelo,
                    pty / 1e6, so / 1e3, so > 0 ? pty / so : 0.0);
    }
    // The goals are only printed, and the exit status is 0 whatever the numbers are.
    return 0;
}
