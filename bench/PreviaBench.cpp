// The label preview of a demo label (the deboning box, GS1-128, 203 dpi) against reading the
// same ZPL text into its fields without drawing, in the same run. Goal: the preview in at most
// 20 ms. Also the preview with a fresh instance (fonts opened, caches empty: the first preview
// a station draws) and with the PNG the printer stand-in writes.
//
//   bench_previa [benchmark options]

#include "RatioReporter.h"

#include "labels/PreviaZpl.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>

#ifndef KAPRO_ETIQUETA_DEMO
#error "KAPRO_ETIQUETA_DEMO names the demo label's ZPL"
#endif

namespace {

const QByteArray& Zpl() {
    static const QByteArray zpl = [] {
        QFile f(QStringLiteral(KAPRO_ETIQUETA_DEMO));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench_previa: %s não abre\n", KAPRO_ETIQUETA_DEMO);
            std::exit(1);
        }
        return f.readAll();
    }();
    return zpl;
}

OpcoesPrevia Opcoes203() {
    OpcoesPrevia o;
    o.dpi = 203;
    return o;
}

void LeituraZpl(benchmark::State& s) {
    PreviaZpl p(Opcoes203());
    for (auto _ : s) {
        QStringList avisos;
        auto etiquetas = p.le(Zpl(), &avisos);
        benchmark::DoNotOptimize(etiquetas);
    }
}

void PreviaZpl203(benchmark::State& s) {
    PreviaZpl p(Opcoes203());
    for (auto _ : s) {
        ResultadoPrevia r = p.desenha(Zpl());
        if (r.etiquetas.size() != 1) s.SkipWithError("no label drawn");
        benchmark::DoNotOptimize(r);
    }
}

void PreviaZpl203Nova(benchmark::State& s) {
    for (auto _ : s) {
        PreviaZpl p(Opcoes203());
        ResultadoPrevia r = p.desenha(Zpl());
        benchmark::DoNotOptimize(r);
    }
}

void PreviaZpl203Png(benchmark::State& s) {
    PreviaZpl p(Opcoes203());
    for (auto _ : s) {
        ResultadoPrevia r = p.desenha(Zpl());
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        PreviaZpl::Tira(r.etiquetas).save(&b, "PNG");
        benchmark::DoNotOptimize(png);
    }
}

BENCHMARK(LeituraZpl)->MinTime(0.2)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(PreviaZpl203)->MinTime(0.2)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(PreviaZpl203Nova)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PreviaZpl203Png)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true);

// The ratios, and the medians in milliseconds.
class Relatorio : public RatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        RatioReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.aggregate_name == "median")
                ms_[r.run_name.function_name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
    }
    double ms(const std::string& nome) const {
        const auto i = ms_.find(nome);
        return i == ms_.end() ? 0 : i->second;
    }

private:
    std::map<std::string, double> ms_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    Relatorio relatorio;
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    const double razao = relatorio.printRatios("LeituraZpl", "PreviaZpl203");
    const double previa = relatorio.ms("PreviaZpl203");
    std::printf("preview of the demo label at 203 dpi: %.2f ms (goal <= 20 ms); reading alone %.3f ms; ratio %.1f\n",
                previa, relatorio.ms("LeituraZpl"), razao);
    std::printf("first preview of a fresh instance: %.2f ms; with the PNG: %.2f ms\n", relatorio.ms("PreviaZpl203Nova"),
                relatorio.ms("PreviaZpl203Png"));
    return 0;
}
