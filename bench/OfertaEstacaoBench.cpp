// The time from the last byte of an offering frame written to the scale's pseudo-terminal to
// the confirm button enabled in the station window (the whole road: serial port, packet reader,
// decoder, the window applying the reading), against the decoder call alone on the same frame,
// in the same run: the generic decoder with its stability character and no waiting time, and
// Toledo on its second equal frame. Goal: under 5 ms.
//
//   bench_oferta_estacao   (the test services: KAPRO_TEST_PGHOST / KAPRO_TEST_PGPORT; the demo
//                           station on a copy of the template database of its own, offscreen)

#include "RatioReporter.h"

// The station window's header names its controls' classes without declaring all of them.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "support/TestDatabase.h"

#include "forms/TF_PesquisaGlobal5.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/AplicacaoBiblioteca.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "station/TF_ImpressaoEtiquetasLogin.h"
#include "weighing/DecodificadorBalanca.h"
#include "weighing/PesagemBalanca.h"

#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Relogio = std::chrono::steady_clock;

const QByteArray STX(1, '\x02');
const QByteArray ETX(1, '\x03');

// Frames as the scale sends them: the generic positional frame and Toledo's.
QByteArray Generico(bool estavel, const char* digitos) { return STX + (estavel ? "E" : "I") + digitos + ETX; }
QByteArray Toledo(const char* digitos) { return STX + "1E0" + digitos + "000000\r"; }

TF_ImpressaoEtiquetas* estacao = nullptr;
int mestre = -1;

// Waits for the confirm button to take the wanted state, and tells when it did.
class VigiaBotao : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::EnabledChange && static_cast<QWidget*>(o)->isEnabled() == quer) {
            quando = Relogio::now();
            laco.quit();
        }
        return false;
    }
    // Runs the event loop until the button is in state `estado` (false after 2 s).
    bool espera(bool estado) {
        if (estacao->BitBtn3->isEnabled() == estado) return true;
        quer = estado;
        QTimer guarda;
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, &laco, [this] { laco.exit(1); });
        guarda.start(2000);
        return laco.exec() == 0;
    }
    bool quer = true;
    Relogio::time_point quando;
    QEventLoop laco;
};

// Runs the event loop until the station has applied `n` more readings.
bool EsperaLeituras(int n) {
    int vistas = 0;
    QEventLoop laco;
    auto c = QObject::connect(estacao->pesagem, &PesagemBalanca::leitura, &laco, [&] {
        if (++vistas >= n) laco.quit();
    });
    QTimer::singleShot(2000, &laco, [&] { laco.exit(1); });
    const bool ok = laco.exec() == 0;
    QObject::disconnect(c);
    return ok;
}

bool Escreve(const QByteArray& quadro) {
    return ::write(mestre, quadro.constData(), size_t(quadro.size())) == quadro.size();
}

// The station's scale item in use (21: generic; 23: Toledo), connected.
void UsaBalanca(int item) {
    if (estacao->parametroPeriferico.id_parametro_balanca_item == item && estacao->pesagem->conectada()) return;
    for (int i = 0; i < estacao->qryBalanca.recordCount(); ++i) {
        estacao->qryBalanca.setRecNo(i);
        if (estacao->qryBalanca.fieldByName("ID_PARAMETRO_BALANCA_ITEM").asInteger() == item) break;
    }
    estacao->cmbBalancaClick();
}

void OfertaGenericaJanela(benchmark::State& state) {
    UsaBalanca(21);
    VigiaBotao vigia;
    estacao->BitBtn3->installEventFilter(&vigia);
    for (auto _ : state) {
        // The box is moving: no offer.
        if (!Escreve(Generico(false, "007000")) || !vigia.espera(false)) {
            state.SkipWithError("no withdrawal");
            break;
        }
        vigia.quer = true;
        const auto inicio = Relogio::now();
        if (!Escreve(Generico(true, "019850")) || !vigia.espera(true)) {
            state.SkipWithError("no offer within 2 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(vigia.quando - inicio).count());
    }
    estacao->BitBtn3->removeEventFilter(&vigia);
}

void OfertaToledoJanela(benchmark::State& state) {
    UsaBalanca(23);
    VigiaBotao vigia;
    estacao->BitBtn3->installEventFilter(&vigia);
    for (auto _ : state) {
        // The scale relieved, then the box's first settled frame (not yet offered).
        if (!Escreve(Toledo("000000")) || !EsperaLeituras(1) || !Escreve(Toledo("019850")) || !vigia.espera(false)) {
            state.SkipWithError("no first frame");
            break;
        }
        vigia.quer = true;
        const auto inicio = Relogio::now();
        if (!Escreve(Toledo("019850")) || !vigia.espera(true)) {
            state.SkipWithError("no offer within 2 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(vigia.quando - inicio).count());
    }
    estacao->BitBtn3->removeEventFilter(&vigia);
}

// The decoder call alone on the same offering frame, with the station's settings.
void SoDecodificador(benchmark::State& state, int item, const QByteArray& quadro) {
    UsaBalanca(item);
    DecodificadorBalanca d;
    d.Configura(estacao->parametroPeriferico);
    d.ProducaoIniciada();
    const ContextoPesagem c = estacao->contextoPesagem();
    const QString texto = QString::fromLatin1(quadro);
    d.PacoteSerial(texto, c);
    for (auto _ : state) benchmark::DoNotOptimize(d.PacoteSerial(texto, c));
}
void GenericaDecodificador(benchmark::State& s) { SoDecodificador(s, 21, Generico(true, "019850")); }
void ToledoDecodificador(benchmark::State& s) { SoDecodificador(s, 23, Toledo("019850")); }

BENCHMARK(OfertaGenericaJanela)->UseManualTime()->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(GenericaDecodificador)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(OfertaToledoJanela)->UseManualTime()->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ToledoDecodificador)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", "BALANCA-DEMO");
    AplicacaoBiblioteca app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // The scale's pseudo-terminal, COM1 of the station's port map.
    int escravo = -1;
    char nome[256] = {};
    if (::openpty(&mestre, &escravo, nome, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "openpty falhou\n");
        return 1;
    }
    termios t{};
    ::tcgetattr(escravo, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(escravo, TCSANOW, &t);
    ::close(escravo);
    QTemporaryDir pasta;
    qputenv("KAPRO_CONFIG", pasta.filePath("kapro-etiquetas.ini").toLocal8Bit());
    {
        QFile mapa(pasta.filePath("portas.ini"));
        mapa.open(QIODevice::WriteOnly);
        mapa.write("[Portas]\nCOM1=" + QByteArray(nome) + "\n");
    }

    // The demo station with a second serial scale on COM1 that speaks Toledo.
    const QString db = kt::newDatabase();
    kt::execSuper(db, R"(
        INSERT INTO kapro_pcp.balanca (id_balanca, nome_modelo_balanca, rotina) VALUES (9, 'TOLEDO', 'M');
        INSERT INTO kapro_pcp.parametro_balanca_item
               (id_parametro_balanca_item, id_parametro_balanca, id_balanca, descricao_balanca, padrao, porta,
                comunicacao, detectar_porta_serial, protocolo_captura_peso, fim_string)
        VALUES (23, 2, 9, 'Balança Toledo', 0, 'COM1', 'S', 0, 0, 13);
    )");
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
    std::unique_ptr<TF_ImpressaoEtiquetas> janela(Cria<TF_ImpressaoEtiquetas>(login.get()));
    estacao = janela.get();
    F_ImpressaoEtiquetas = estacao;
    estacao->show();
    estacao->B_ProducaoClick();
    estacao->Edit2->setText("1001");
    estacao->Edit2Exit();
    if (!estacao->pesagem->conectada() || estacao->Label5->text().isEmpty()) {
        std::fprintf(stderr, "a estação não ficou pronta para pesar\n");
        return 1;
    }

    RatioReporter relatorio;
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    for (const char* modelo : {"Generica", "Toledo"}) {
        const double janelaNs = relatorio.tempo(std::string("Oferta") + modelo + "Janela");
        const double soNs = relatorio.tempo(std::string(modelo) + "Decodificador");
        std::printf("%s: frame to confirm button %.3f ms (goal < 5 ms); decoder alone %.3f us; ratio %.0f\n", modelo,
                    janelaNs / 1e6, soNs / 1e3, soNs > 0 ? janelaNs / soNs : 0.0);
    }
    estacao->hide();
    F_ImpressaoEtiquetas = nullptr;
    janela.reset();
    login.reset();
    F_ImpressaoEtiquetasLogin = nullptr;
    F_PesquisaGlobal5 = nullptr;
    ::close(mestre);
    return 0;
}
