// The station's scale wiring (channel, packet reader, decoders) against kapro-scale-sim on a
// pseudo-terminal and on TCP, for every model.

#include "BalancaTestes.h"
#include "SimuladorProcesso.h"
#include "weighing/MensagensBalanca.h"
#include "weighing/PesagemBalanca.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace bt;

namespace {

// Maps a simulator model name to the station's model name: "generic" becomes "GENERICA", and any
// other name is upper-cased, so "toledo" gives "TOLEDO".
QString Modelo(const QString& nomeSimulador) {
    return nomeSimulador == "generic" ? QStringLiteral("GENERICA") : nomeSimulador.toUpper();
}

// The readings the scale brings until one satisfies `ate` (or time runs out).
QList<ResultadoLeitura> Leituras(PesagemBalanca& p, const std::function<bool(const ResultadoLeitura&)>& ate,
                                 int ms = 8000) {
    QList<ResultadoLeitura> vistas;
    bool fim = false;
    // The lambda captures `vistas` and `fim` by reference. Once `fim` is set it ignores later
    // signals, so the reading that satisfied `ate` is always the last one in the list.
    const auto conexao = QObject::connect(&p, &PesagemBalanca::leitura, [&](const ResultadoLeitura& r) {
        if (fim) return;
        vistas << r;
        fim = ate(r);
    });
    // Waits in 20 ms slices so that events keep being delivered. The default 8000 ms allows at
    // most 400 slices, and the loop stops early as soon as `fim` is set.
    for (int k = 0; k < ms / 20 && !fim; ++k)
        QTest::qWait(20);
    // The connection must be removed before returning, because the lambda refers to locals of this
    // call that are about to be destroyed.
    QObject::disconnect(conexao);
    return vistas;
}

// A reading counts as offered only when its oferta is Oferece. Retira and any other value do not
// count.
bool Oferecido(const ResultadoLeitura& r) {
    return r.oferta == Oferta::Oferece;
}

} // namespace

TEST(SimuladorBalanca, CadaModeloNaSerialENoTcp) {
    // Each of the five models runs twice, once on a pseudo-terminal and once on TCP. That makes
    // ten connections, each against its own simulator process.
    for (const QString modelo : {"generic", "lider", "toledo", "libratek", "digitron"}) {
        for (const bool tcp : {false, true}) {
            SCOPED_TRACE((modelo + (tcp ? " on TCP" : " on a pseudo-terminal")).toStdString());
            QStringList args{"--model", modelo,          "--interval",
                             "20",      "--wait-client", "moving 3.5 6; stable 12.345"};
            // For TCP, "--tcp 0" is put in front of the other arguments. The simulator's first
            // line is then host:port, and porta() takes the part after the last ':'.
            if (tcp) args = QStringList{"--tcp", "0"} + args;
            Simulador sim(args);
            ASSERT_FALSE(sim.endereco().isEmpty());

            TParametrizacaoPeriferico p = Parametros(Modelo(modelo));
            // On TCP the parameters carry communication kind "I", the loopback address and the
            // simulator's port. On a pseudo-terminal only PortaComunicacao changes, set to the
            // path the simulator printed.
            if (tcp) {
                p.balancaComunicacao = "I";
                p.balancaIP = "127.0.0.1";
                p.balancaIpPorta = sim.porta();
            } else {
                p.PortaComunicacao = sim.endereco();
            }
            // Each connection writes its port file into a fresh temporary directory, so no two
            // runs share one.
            QTemporaryDir dir;
            PesagemBalanca pesagem;
            pesagem.setArquivoPortas(dir.filePath("PORT.INI"));
            pesagem.setContexto(Contexto);
            pesagem.decodificador().ProducaoIniciada();
            QSignalSpy avisos(&pesagem, &PesagemBalanca::aviso);
            ASSERT_TRUE(pesagem.conecta(p, 5000));
            // Stops at the first offered reading, so the list holds the moving readings followed
            // by the stable 12.345.
            const QList<ResultadoLeitura> vistas = Leituras(pesagem, Oferecido);
            EXPECT_TRUE(avisos.isEmpty());
            ASSERT_FALSE(vistas.isEmpty());
            EXPECT_TRUE(Oferecido(vistas.last()));
            EXPECT_DOUBLE_EQ(vistas.last().peso, 12.345);
            // The gross weight is 12.345 for every model. Only for lider does the net text carry
            // the leading zero.
            EXPECT_EQ(vistas.last().textoLiquido, modelo == "lider" ? "011.845" : "11.845");
            // The moving weight came first and was not offered.
            EXPECT_DOUBLE_EQ(vistas.first().peso, 3.5);
            EXPECT_EQ(vistas.first().oferta, Oferta::Retira);
            pesagem.fecha();
        }
    }
}

// The script mixes moving, stable, a garbage frame, a double write and zero readings. The test
// then checks the exact sequence of weights and offers that come out.
TEST(SimuladorBalanca, RoteiroComRuidoDoisQuadrosEQuedaAZero) {
    Simulador sim({"--model", "toledo", "--interval", "20", "--wait-client",
                   "wait 100; moving 5 2; stable 5; garbage \\x02"
                   "1E0zz\\r; double 5; moving 2; zero 2"});
    ASSERT_FALSE(sim.endereco().isEmpty());
    TParametrizacaoPeriferico p = Parametros("TOLEDO");
    p.PortaComunicacao = sim.endereco();
    QTemporaryDir dir;
    PesagemBalanca pesagem;
    pesagem.setArquivoPortas(dir.filePath("PORT.INI"));
    pesagem.setContexto(Contexto);
    pesagem.decodificador().ProducaoIniciada();
    ASSERT_TRUE(pesagem.conecta(p, 0));
    const QList<ResultadoLeitura> vistas =
        Leituras(pesagem, [](const ResultadoLeitura& r) { return r.peso == 0 && r.lido; });
    QStringList sequencia;
    // Each reading becomes "peso oferta", so a reading of 5 that was withdrawn appears as "5
    // Retira".
    for (const ResultadoLeitura& r : vistas)
        sequencia << QStringLiteral("%1 %2").arg(r.peso).arg(NomeOferta(r.oferta));
    // The garbage frame is no reading; the two frames of one write are two readings.
    EXPECT_EQ(sequencia, QStringList({"5 Retira", "5 Retira", "5 Retira", "5 Oferece", "5 Oferece",
                                      "2 Retira", "0 Retira"}));
}

// The same 5 is given to the simulator as "--request 5" and to the station as ComandoLeituraPrix.
// protocoloBalancaPrix is 1 on the station side.
TEST(SimuladorBalanca, BalancaSobPedido) {
    Simulador sim({"--model", "generic", "--request", "5", "stable 7.5; stable 8.25"});
    ASSERT_FALSE(sim.endereco().isEmpty());
    TParametrizacaoPeriferico p = Parametros("GENERICA");
    p.PortaComunicacao = sim.endereco();
    p.protocoloBalancaPrix = 1;
    p.ComandoLeituraPrix = 5;
    QTemporaryDir dir;
    PesagemBalanca pesagem;
    pesagem.setArquivoPortas(dir.filePath("PORT.INI"));
    pesagem.setContexto(Contexto);
    ASSERT_TRUE(pesagem.conecta(p, 0));
    // Nothing comes by itself.
    EXPECT_TRUE(Leituras(pesagem, Oferecido, 300).isEmpty());
    // Each request must bring exactly one offered reading. The script's stable weights come in
    // order, 7.5 and then 8.25.
    for (const double esperado : {7.5, 8.25}) {
        ASSERT_TRUE(pesagem.solicitaPeso());
        const QList<ResultadoLeitura> vistas = Leituras(pesagem, Oferecido);
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_DOUBLE_EQ(vistas[0].peso, esperado);
        EXPECT_TRUE(vistas[0].confirmaPorResposta);
        pesagem.decodificador().PesagemConfirmada();
    }
}

TEST(SimuladorBalanca, DeteccaoDaPortaQueMudou) {
    Simulador sim({"--model", "generic", "--interval", "10", "stable 4"});
    ASSERT_FALSE(sim.endereco().isEmpty());
    TParametrizacaoPeriferico p = Parametros("GENERICA");
    // COM3 resolves to a path that does not exist, and only COM7 resolves to the simulator.
    // Connecting must therefore warn once about COM3 and report COM7 as the detected port.
    p.PortaComunicacao = "COM3";
    p.detectar_porta_serial = 1;
    QTemporaryDir dir;
    PesagemBalanca pesagem;
    pesagem.setArquivoPortas(dir.filePath("PORT.INI"));
    pesagem.setContexto(Contexto);
    pesagem.decodificador().ProducaoIniciada();
    const QString escala = sim.endereco();
    pesagem.setLeituraTeste(100, 10); // a loaded test machine may be slower than a station
    pesagem.setResolvePorta([escala](const QString& nome) {
        if (nome == "COM3") return QStringLiteral("/dev/nao-existe-balanca");
        return nome == "COM7" ? escala : QString();
    });
    QSignalSpy avisos(&pesagem, &PesagemBalanca::aviso);
    QSignalSpy detectada(&pesagem, &PesagemBalanca::portaDetectada);
    ASSERT_TRUE(pesagem.conecta(p));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0][0].toString(), MensagensBalanca::PortaIndisponivel("COM3"));
    ASSERT_EQ(detectada.size(), 1);
    EXPECT_EQ(detectada[0][0].toString(), "COM7");
    const QList<ResultadoLeitura> vistas = Leituras(pesagem, Oferecido);
    ASSERT_FALSE(vistas.isEmpty());
    EXPECT_DOUBLE_EQ(vistas.last().peso, 4);

    // No port answers.
    pesagem.fecha();
    // With every name resolving to an empty string, conecta fails. balancaNaoLocalizada then fires
    // once, with the standard message.
    pesagem.setResolvePorta([](const QString&) { return QString(); });
    QSignalSpy perdida(&pesagem, &PesagemBalanca::balancaNaoLocalizada);
    EXPECT_FALSE(pesagem.conecta(p));
    ASSERT_EQ(perdida.size(), 1);
    EXPECT_EQ(perdida[0][0].toString(), MensagensBalanca::BalancaNaoLocalizada());
}

// COM5 is saved in PORT.INI, and only COM5 resolves to the simulator. Connecting with
// default-constructed parameters must therefore open the saved port, and the channel description
// must equal the simulator's address.
TEST(SimuladorBalanca, SemLinhaDeParametrosAbreAPortaDoPortIni) {
    Simulador sim({"--model", "generic", "stable 4"});
    ASSERT_FALSE(sim.endereco().isEmpty());
    QTemporaryDir dir;
    ConfiguracaoSerial guardada = ConfiguracaoSerial::PadraoBalanca();
    guardada.porta = "COM5";
    ASSERT_TRUE(ArquivoPortas(dir.filePath("PORT.INI")).Grava(ArquivoPortas::SecaoBalanca(), guardada));
    PesagemBalanca pesagem;
    pesagem.setArquivoPortas(dir.filePath("PORT.INI"));
    const QString escala = sim.endereco();
    pesagem.setResolvePorta([escala](const QString& nome) { return nome == "COM5" ? escala : QString(); });
    EXPECT_TRUE(pesagem.conecta(TParametrizacaoPeriferico{}));
    EXPECT_EQ(pesagem.canal().descricao(), escala);
}
