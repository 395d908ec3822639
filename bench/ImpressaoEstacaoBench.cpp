// The station's print flow as the operator drives it: from the confirm key (F5 on an offered
// box of the demo product) to the end of the label job, whose last step is the printer's status
// after the label's last byte (the network road, raw TCP, to the test services' printer
// stand-in). It reports p50 and p99 over the boxes, the round trips to the database per box
// (the window's and the job's), and the process's resident size after 10 boxes and after all of
// them. The confirmation panel's pause after each label is set to 0 here and reported apart.
//
//   bench_impressao_estacao [boxes]   (default 500; the test services: tools/services.sh start,
//                                      . tools/env.sh; the demo station on a database of its own)

// The station window's header names its controls' classes without declaring all of them.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "support/TestDatabase.h"

#include "forms/Lampada.h"
#include "forms/TF_PesquisaGlobal5.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "labels/TarefaSincronizada.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/AplicacaoBiblioteca.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "station/TF_ImpressaoEtiquetasLogin.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

// Resident size of this process, in kB.
long residenteKb() {
    std::ifstream f("/proc/self/statm");
    long paginas = 0, residentes = 0;
    f >> paginas >> residentes;
    return residentes * 4;
}

double percentil(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

} // namespace

int main(int argc, char** argv) {
    const int caixas = argc > 1 ? std::max(20, atoi(argv[1])) : 500;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", "BALANCA-DEMO");
    const QByteArray portaSink = qgetenv("KAPRO_SINK_PORT");
    if (portaSink.isEmpty()) {
        std::fprintf(stderr, "KAPRO_SINK_PORT não definido: rode com os serviços de teste (tools/env.sh)\n");
        return 1;
    }
    AplicacaoBiblioteca app(argc, argv);
    QTemporaryDir pasta;
    qputenv("KAPRO_CONFIG", pasta.filePath("kapro-etiquetas.ini").toLocal8Bit());
    {
        QSettings s(pasta.filePath("kapro-etiquetas.ini"), QSettings::IniFormat);
        s.setValue("Etiquetas/PausaConfirmacaoMs", 0);
    }

    const QString db = kt::newDatabase();
    // An order item large enough for every box of the run (validation closes a full one).
    kt::execSuper(db, "UPDATE kapro_pcp.item_tabela_pcp SET quantidade_produzir = 100000000 WHERE id_item_tabela_pcp = 10011");
    kapro::db::DbHandle* handle = kt::connectOperator(db);
    kapro::db::Database banco("Data_Base");
    banco.attach(handle);
    banco.setParams({"SERVER NAME=127.0.0.1:" + kt::pgPort() + "/" + db, "USER NAME=OPERADOR", "LANGUAGE=1"});
    kapro::ui::ScriptedDialogs dialogos;
    TF_PesquisaGlobal5 pesquisa;
    F_PesquisaGlobal5 = &pesquisa;

    std::unique_ptr<TF_ImpressaoEtiquetasLogin> login(Cria<TF_ImpressaoEtiquetasLogin>());
    F_ImpressaoEtiquetasLogin = login.get();
    login->show();
    // The network printer: the test services' stand-in.
    login->ComboBox1->setEditable(true);
    login->ComboBox1->setCurrentText("127.0.0.1:" + QString::fromLatin1(portaSink));
    std::unique_ptr<TF_ImpressaoEtiquetas> janela(Cria<TF_ImpressaoEtiquetas>(login.get()));
    TF_ImpressaoEtiquetas* estacao = janela.get();
    F_ImpressaoEtiquetas = estacao;
    estacao->show();
    estacao->B_ProducaoClick();
    estacao->Edit2->setText("1001");
    estacao->Edit2Exit();
    if (estacao->Label5->text().isEmpty()) {
        std::fprintf(stderr, "a estação não ficou pronta para pesar\n");
        return 1;
    }

    std::vector<double> ms;
    long rss10 = 0;
    qint64 idasJanela = 0, idasTrabalho = 0;
    int falhas = 0;
    for (int k = 0; k < caixas; ++k) {
        // The scale offers a box, as the weighing shows it.
        estacao->lblPesoBruto->setText("19.850");
        estacao->lblPesoLiquido->setText("18.800");
        estacao->BitBtn3->setEnabled(true);
        estacao->LedConfirma->setAcesa(true);
        const qint64 antes = handle->statementCount();
        const auto inicio = Relogio::now();
        estacao->BitBtn3Click();
        const qint64 janelaIdas = handle->statementCount() - antes;
        const std::shared_ptr<TGeraEtiquetaTesteira> job = estacao->v_gera_etiqueta;
        if (!job) {
            std::fprintf(stderr, "caixa %d: nenhum trabalho começou (%s)\n", k + 1,
                         qPrintable(dialogos.lastText()));
            return 1;
        }
        // The job's calls to the window are answered while it runs.
        while (!job->processoTerminado()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const auto fim = Relogio::now();
        if (!job->sucesso() && ++falhas == 1)
            std::fprintf(stderr, "caixa %d: o trabalho falhou (%s)\n", k + 1, qPrintable(dialogos.lastText()));
        ms.push_back(std::chrono::duration<double, std::milli>(fim - inicio).count());
        if (k >= 10) {
            idasJanela += janelaIdas;
            idasTrabalho += job->idasAoBanco();
        }
        // What is left of the confirmation (the scale switched on again) runs before the next box.
        QCoreApplication::processEvents();
        if (k + 1 == 10) rss10 = residenteKb();
    }
    const long rssFim = residenteKb();
    const int medidas = caixas - 10;
    std::printf("caixas: %d (falhas do trabalho: %d)\n", caixas, falhas);
    std::printf("F5 até o fim do trabalho (status após o último byte): p50 %.2f ms, p99 %.2f ms\n",
                percentil(ms, 0.50), percentil(ms, 0.99));
    std::printf("idas ao banco por caixa: janela %.1f, trabalho %.1f\n", double(idasJanela) / medidas,
                double(idasTrabalho) / medidas);
    std::printf("memória residente: %ld kB após 10 caixas, %ld kB após %d (%+.1f %%)\n", rss10, rssFim, caixas,
                rss10 > 0 ? 100.0 * double(rssFim - rss10) / double(rss10) : 0.0);
    std::printf("pausa do painel de confirmação (fora das medidas): %d ms por etiqueta no padrão da estação\n", 800);

    estacao->hide();
    F_ImpressaoEtiquetas = nullptr;
    janela.reset();
    login.reset();
    F_ImpressaoEtiquetasLogin = nullptr;
    F_PesquisaGlobal5 = nullptr;
    return falhas == 0 ? 0 : 2;
}
