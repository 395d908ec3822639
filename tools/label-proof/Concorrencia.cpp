// Concurrency: many stations print at once on one database, each a process of its own (a
// station's port lock is its process's), each running one job of many labels numbered from
// the box-number sequence. Then: every label stored, no box number twice.

#include "Apoio.h"
#include "Provas.h"

#include "labels/TGeraEtiquetaTesteira.h"

#include "platform/io/MapaPortas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace prova {

// Runs in a child process that concorrencia starts. existente keeps the child from dropping the
// shared database. The terminal name CONC-<n> is what the parent's LIKE 'CONC-%' counts. The
// return value is the process's exit code.
int estacaoConcorrente(const QString& banco, int estacao, int etiquetas) {
    const Banco b = Banco::existente(banco);
    Estacao conexao(b);
    QTemporaryDir dir;
    // The station's printer is a file its port map names: the run is about the database.
    QFile mapa(dir.filePath("portas.ini"));
    if (!mapa.open(QIODevice::WriteOnly)) falha("sem pasta temporária");
    // The map sends port name ARQUIVO to a file in the temporary folder. The file is closed before
    // MapaPortas reads it, so its content is on disk.
    mapa.write(QString("[Portas]\nARQUIVO=%1\n").arg(dir.filePath("etiqueta.prn")).toUtf8());
    mapa.close();
    TEtiqueta e = trabalhoDemo(QString("CONC-%1").arg(estacao));
    e.qtdEtiquetas = etiquetas;
    e.portaImpressora = "ARQUIVO";
    ConfiguracaoGeraEtiqueta cfg;
    cfg.pausaConfirmacaoMs = 0;
    cfg.mapa = kapro::io::MapaPortas::deArquivo(mapa.fileName());
    EfeitosContados efeitos;
    QElapsedTimer relogio;
    relogio.start();
    auto t = TGeraEtiquetaTesteira::CriarEtq(e, &efeitos, nullptr, cfg);
    // Counts are read only after the label thread has ended. The divisor is at least 1, so zero
    // labels prints 0 trips instead of dividing by zero.
    t->wait();
    std::printf("estacao %d: %d de %d etiquetas em %.1f s, %.1f idas ao banco por etiqueta\n", estacao,
                t->etiquetasImpressas(), etiquetas, relogio.elapsed() / 1000.0,
                double(t->idasAoBanco()) / std::max(1, etiquetas));
    // At most the first three messages are printed.
    for (const QString& m : efeitos.textos().mid(0, 3)) std::printf("  %s\n", m.toUtf8().constData());
    return t->sucesso() ? 0 : 1;
}

int concorrencia(int estacoes, int etiquetas) {
    QElapsedTimer relogio;
    relogio.start();
    Banco banco("prova_concorrencia");
    criaLayouts(banco);
    std::vector<std::unique_ptr<QProcess>> processos;
    for (int i = 1; i <= estacoes; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        // All children start before any wait, so the stations print at the same time.
        // ForwardedChannels sends their output to this process's own streams.
        p->start(QCoreApplication::applicationFilePath(),
                 {"estacao", banco.nome(), QString::number(i), QString::number(etiquetas)});
        processos.push_back(std::move(p));
    }
    int falharam = 0;
    for (auto& p : processos) {
        // There is no time limit. A crash or a nonzero exit code counts as a failed station.
        if (!p->waitForFinished(-1) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) ++falharam;
    }
    // For example, 4 stations × 50 labels expect 200 rows; 200 rows with 199 distinct box numbers
    // report 1 repeated.
    const int total = banco.valor("SELECT count(*) FROM kapro_pcp.lote_entrada WHERE nome_terminal LIKE 'CONC-%'").toInt();
    const int distintas =
        banco.valor("SELECT count(DISTINCT numero_caixa) FROM kapro_pcp.lote_entrada WHERE nome_terminal LIKE 'CONC-%'").toInt();
    // coalesce counts NULL and '' alike as empty box numbers.
    const int vazias = banco.valor("SELECT count(*) FROM kapro_pcp.lote_entrada WHERE nome_terminal LIKE 'CONC-%' AND "
                                   "coalesce(numero_caixa, '') = ''")
                           .toInt();
    std::printf("Concorrência: %d estações × %d etiquetas ao mesmo tempo, %.1f s\n", estacoes, etiquetas,
                relogio.elapsed() / 1000.0);
    std::printf("Etiquetas gravadas %d de %d; estações que falharam %d\n", total, estacoes * etiquetas, falharam);
    std::printf("Números de caixa repetidos: %d; vazios: %d\n", total - distintas, vazias);
    const bool ok = falharam == 0 && total == estacoes * etiquetas && distintas == total && vazias == 0;
    std::printf("%s\n", ok ? "NENHUM NÚMERO DE CAIXA REPETIDO" : "FALHOU");
    return ok ? 0 : 1;
}

} // namespace prova
