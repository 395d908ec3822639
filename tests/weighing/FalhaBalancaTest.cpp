// A scale that stops being heard, against kapro-scale-sim: killed and started again on the same
// pseudo-terminal link and on the same TCP port, silent, or leaving a request unanswered. The
// offer goes at once, no warning box is shown while the port is retried, and the readings come
// back by themselves. Short limits keep the test quick; it waits on events only.

#include "BalancaTestes.h"
#include "SimuladorProcesso.h"
#include "weighing/PesagemBalanca.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace bt;

namespace {

// Records what the scale's wiring tells.
struct Observador {
    explicit Observador(PesagemBalanca& p) : pesagem(p) {
        QObject::connect(&p, &PesagemBalanca::leitura, [this](const ResultadoLeitura& r) {
            if (r.lido) ultimoPeso = r.peso;
        });
        QObject::connect(&p, &PesagemBalanca::estadoMudou,
                         [this](EstadoBalanca e, MotivoFalha m) { estados << qMakePair(e, m); });
    }
    bool espera(EstadoBalanca e, std::optional<double> peso = std::nullopt) {
        return QTest::qWaitFor(
            [&] { return pesagem.estado() == e && (!peso || (ultimoPeso && *ultimoPeso == *peso)); }, 15000);
    }
    PesagemBalanca& pesagem;
    std::optional<double> ultimoPeso;
    QList<QPair<EstadoBalanca, MotivoFalha>> estados;
};

const LimitesVigia Curtos{500, 500, 200};

} // namespace

TEST(FalhaBalanca, KilledAndStartedAgainOnTheSamePathOrPort) {
    for (const bool tcp : {false, true}) {
        SCOPED_TRACE(tcp ? "TCP scale" : "serial scale on a pseudo-terminal link");
        QTemporaryDir dir;
        const QString link = dir.filePath("balanca");
        quint16 portaTcp = 0;
        auto inicia = [&](const QString& roteiro) {
            QStringList args{"--model", "generic", "--interval", "20", roteiro};
            if (tcp)
                args << "--tcp" << QString::number(portaTcp);
            else
                args << "--link" << link;
            auto sim = std::make_unique<Simulador>(args);
            if (tcp && portaTcp == 0) portaTcp = sim->porta();
            return sim;
        };
        auto sim = inicia("stable 12.5");
        ASSERT_FALSE(sim->endereco().isEmpty());

        TParametrizacaoPeriferico p = Parametros("GENERICA");
        if (tcp) {
            p.balancaComunicacao = "I";
            p.balancaIP = "127.0.0.1";
            p.balancaIpPorta = portaTcp;
        } else {
            p.PortaComunicacao = link;
        }
        PesagemBalanca pesagem;
        pesagem.setArquivoPortas(dir.filePath("PORT.INI"));
        pesagem.setContexto(Contexto);
        pesagem.setLimites(Curtos);
        pesagem.decodificador().ProducaoIniciada();
        Observador o(pesagem);
        QSignalSpy avisos(&pesagem, &PesagemBalanca::aviso);
        ASSERT_TRUE(pesagem.conecta(p, 5000));
        ASSERT_TRUE(o.espera(EstadoBalanca::Lendo, 12.5));
        EXPECT_TRUE(pesagem.ofertaViva());
        EXPECT_TRUE(pesagem.textoEstado().isEmpty());

        sim->mata();
        ASSERT_TRUE(o.espera(EstadoBalanca::Falha));
        EXPECT_EQ(pesagem.motivoFalha(), MotivoFalha::CanalPerdido);
        EXPECT_FALSE(pesagem.ofertaViva());
        EXPECT_TRUE(pesagem.textoEstado().startsWith("Balança sem comunicação")) << pesagem.textoEstado().toStdString();

        // The same path (or port) again, with a new weight: read with nobody doing anything.
        sim = inicia("stable 7.25");
        ASSERT_FALSE(sim->endereco().isEmpty());
        if (!tcp) {
            EXPECT_EQ(sim->endereco(), link);
        }
        ASSERT_TRUE(o.espera(EstadoBalanca::Lendo, 7.25)) << pesagem.textoEstado().toStdString();
        EXPECT_TRUE(pesagem.ofertaViva());
        EXPECT_TRUE(avisos.isEmpty()) << "no warning box while the port is retried";
        pesagem.fecha();
        EXPECT_EQ(pesagem.estado(), EstadoBalanca::Parada);
    }
}

TEST(FalhaBalanca, ASilentScaleIsAFaultUntilItSpeaksAgain) {
    // Three frames, a long pause with the port open, then the scale speaks again.
    Simulador sim({"--model", "generic", "--interval", "20", "--wait-client", "stable 5 3; wait 4000; stable 6"});
    ASSERT_FALSE(sim.endereco().isEmpty());
    TParametrizacaoPeriferico p = Parametros("GENERICA");
    p.PortaComunicacao = sim.endereco();
    QTemporaryDir dir;
    PesagemBalanca pesagem;
    pesagem.setArquivoPortas(dir.filePath("PORT.INI"));
    pesagem.setContexto(Contexto);
    pesagem.setLimites(Curtos);
    pesagem.decodificador().ProducaoIniciada();
    Observador o(pesagem);
    ASSERT_TRUE(pesagem.conecta(p, 0));
    ASSERT_TRUE(o.espera(EstadoBalanca::Lendo, 5));
    ASSERT_TRUE(o.espera(EstadoBalanca::Falha));
    EXPECT_EQ(pesagem.motivoFalha(), MotivoFalha::Silencio);
    EXPECT_FALSE(pesagem.ofertaViva());
    o.estados.clear();
    ASSERT_TRUE(o.espera(EstadoBalanca::Lendo, 6));
    // The port reopened by the retries never made the silent scale look well.
    for (const auto& [e, m] : o.estados)
        EXPECT_NE(e, EstadoBalanca::Conectada) << "after the fault";
}

TEST(FalhaBalanca, AnUnansweredRequestIsAFaultAndTheScaleIsAskedAgainOnceReopened) {
    // The second answer comes far too late; the third request is answered at once.
    Simulador sim({"--model", "generic", "--request", "5", "stable 7.5; wait 100000; stable 8.25"});
    ASSERT_FALSE(sim.endereco().isEmpty());
    TParametrizacaoPeriferico p = Parametros("GENERICA");
    p.PortaComunicacao = sim.endereco();
    p.protocoloBalancaPrix = 1;
    p.ComandoLeituraPrix = 5;
    QTemporaryDir dir;
    PesagemBalanca pesagem;
    pesagem.setArquivoPortas(dir.filePath("PORT.INI"));
    pesagem.setContexto(Contexto);
    pesagem.setLimites(Curtos);
    Observador o(pesagem);
    ASSERT_TRUE(pesagem.conecta(p, 0));
    EXPECT_EQ(pesagem.estado(), EstadoBalanca::Conectada);
    ASSERT_TRUE(pesagem.solicitaPeso());
    EXPECT_EQ(pesagem.estado(), EstadoBalanca::Aguardando);
    ASSERT_TRUE(o.espera(EstadoBalanca::Lendo, 7.5));
    EXPECT_TRUE(pesagem.ofertaViva()) << "a request/response scale is silent between requests";

    ASSERT_TRUE(pesagem.solicitaPeso());
    ASSERT_TRUE(o.espera(EstadoBalanca::Falha));
    EXPECT_EQ(pesagem.motivoFalha(), MotivoFalha::SemResposta);
    EXPECT_FALSE(pesagem.solicitaPeso()) << "a scale in fault is not asked";
    ASSERT_TRUE(o.espera(EstadoBalanca::Conectada)) << "the retry reopened the port";
    ASSERT_TRUE(pesagem.solicitaPeso());
    ASSERT_TRUE(o.espera(EstadoBalanca::Lendo, 8.25));
}

TEST(FalhaBalanca, AnAnswerThatComesInPiecesIsReadWhole) {
    // A request/response scale on a pseudo-terminal this test plays: the answer to the request
    // arrives in two writes, as a serial line at 9600 baud often hands it over.
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(mestre, 0);
    const std::shared_ptr<void> fecha(nullptr, [mestre](void*) { ::close(mestre); });
    ASSERT_EQ(grantpt(mestre), 0);
    ASSERT_EQ(unlockpt(mestre), 0);
    TParametrizacaoPeriferico p = Parametros("GENERICA");
    p.PortaComunicacao = QString::fromLocal8Bit(ptsname(mestre));
    p.protocoloBalancaPrix = 1;
    p.ComandoLeituraPrix = 5;
    QTemporaryDir dir;
    PesagemBalanca pesagem;
    pesagem.setArquivoPortas(dir.filePath("PORT.INI"));
    pesagem.setContexto(Contexto);
    pesagem.setLimites(Curtos);
    Observador o(pesagem);
    ASSERT_TRUE(pesagem.conecta(p, 0));
    ASSERT_TRUE(pesagem.solicitaPeso());
    ASSERT_TRUE(QTest::qWaitFor([mestre] {
        char c = 0;
        return ::read(mestre, &c, 1) == 1 && c == 5;
    }, 5000)) << "the request reached the scale";
    const QByteArray quadro = STX.toLatin1() + "E007500" + ETX.toLatin1();
    ASSERT_EQ(::write(mestre, quadro.constData(), 4), 4);
    // The first piece is read before the rest is written.
    ASSERT_TRUE(o.espera(EstadoBalanca::Lendo)) << "the first piece moves the request to reading";
    ASSERT_EQ(::write(mestre, quadro.constData() + 4, size_t(quadro.size() - 4)), quadro.size() - 4);
    EXPECT_TRUE(o.espera(EstadoBalanca::Lendo, 7.5)) << "the rest of the answer is read too";
}
