// The scale channel on a pseudo-terminal and on loopback TCP, the serial settings and PORT.INI.

#include "weighing/CanalBalanca.h"
#include "weighing/LeitorSerial.h"
#include "weighing/MensagensBalanca.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo-terminal: the test writes as the scale on the master side; the channel opens the
// slave by its path.
struct Pty {
    // Master descriptor the test writes and reads as the scale; it stays -1 when openpty fails, so
    // the destructor closes it only when it was opened.
    int mestre = -1;
    QString caminho;
    // Puts the slave in raw mode so bytes such as CR and NUL pass unchanged. It closes the test's
    // own slave descriptor, because the channel reopens the slave by path. It makes the master
    // non-blocking so le() never hangs.
    Pty() {
        int escravo = -1;
        char nome[256] = {};
        if (::openpty(&mestre, &escravo, nome, nullptr, nullptr) != 0) return;
        termios t{};
        ::tcgetattr(escravo, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(escravo, TCSANOW, &t);
        ::close(escravo);
        ::fcntl(mestre, F_SETFL, ::fcntl(mestre, F_GETFL) | O_NONBLOCK);
        caminho = QString::fromLocal8Bit(nome);
    }
    ~Pty() {
        if (mestre >= 0) ::close(mestre);
    }
    // A short write fails the test; as a fatal gtest assertion in a void helper, it only returns
    // from escreve, and the test goes on.
    void escreve(const QByteArray& b) const {
        ASSERT_EQ(::write(mestre, b.constData(), size_t(b.size())), b.size());
    }
    // One non-blocking read of at most 256 bytes; it returns an empty array when nothing is
    // waiting, since read then returns 0 or -1.
    QByteArray le() const {
        char buf[256];
        const ssize_t n = ::read(mestre, buf, sizeof buf);
        return n > 0 ? QByteArray(buf, int(n)) : QByteArray();
    }
};

// All the bytes the channel hands out until `esperado` is among them (or time runs out).
QByteArray Recebe(QSignalSpy& spy, const QByteArray& esperado) {
    QByteArray tudo;
    // At most 50 rounds of up to 100 ms each, about five seconds in all; it waits only when no
    // signal is queued and stops once `esperado` has arrived.
    for (int k = 0; k < 50 && !tudo.contains(esperado); ++k) {
        if (spy.isEmpty()) spy.wait(100);
        // Each emission's first argument is one chunk; joining the chunks lets a frame that
        // arrives split over several signals compare as a whole.
        while (!spy.isEmpty())
            tudo += spy.takeFirst().at(0).toByteArray();
    }
    return tudo;
}

// The port name is only what gets saved and reported; the device actually opened is passed apart,
// so COM4 can label a pseudo-terminal path.
ConfiguracaoSerial Config(const QString& porta) {
    ConfiguracaoSerial c = ConfiguracaoSerial::PadraoBalanca();
    c.porta = porta;
    c.velocidade = 19200;
    c.paridade = ppPar;
    return c;
}

} // namespace

TEST(CanalBalanca, SerialEmPseudoTerminal) {
    Pty pty;
    ASSERT_FALSE(pty.caminho.isEmpty());
    QTemporaryDir dir;
    const QString ini = dir.filePath("PORT.INI");
    CanalBalanca canal;
    canal.guardaConfiguracaoEm(ini, ArquivoPortas::SecaoBalanca());
    QSignalSpy estado(&canal, &CanalBalanca::conexaoMudou);
    QSignalSpy dados(&canal, &CanalBalanca::dadosRecebidos);
    QString aviso;
    ASSERT_TRUE(canal.abreSerial(pty.caminho, Config("COM4"), &aviso)) << aviso.toStdString();
    EXPECT_TRUE(canal.conectado());
    ASSERT_EQ(estado.size(), 1);
    EXPECT_TRUE(estado.at(0).at(0).toBool());

    pty.escreve("\x02"
                "E012345\x03");
    EXPECT_EQ(Recebe(dados, "\x03"), QByteArray("\x02"
                                                "E012345\x03"));

    // DescartaNulosBalanca
    canal.setDescartaNulos(true);
    // The explicit length of 6 keeps the NUL, where a plain char pointer would end; with nulls
    // discarded, the channel hands out the other 5 bytes.
    pty.escreve(QByteArray("\x02"
                           "E0\0"
                           "1\x03",
                           6));
    EXPECT_EQ(Recebe(dados, "\x03"), QByteArray("\x02"
                                                "E01\x03"));

    // A request/response scale's request character.
    ASSERT_TRUE(canal.solicitaPeso(5));
    // waitForBytesWritten can report false when the bytes already left, so an empty write buffer
    // also passes.
    ASSERT_TRUE(canal.serial()->waitForBytesWritten(1000) || canal.serial()->bytesToWrite() == 0);
    QByteArray pedido;
    // Polls the master for up to 50 × 10 ms; qWait runs the event loop so the serial port can
    // actually write.
    for (int k = 0; k < 50 && pedido.isEmpty(); ++k) {
        QTest::qWait(10);
        pedido = pty.le();
    }
    EXPECT_EQ(pedido, QByteArray("\x05"));

    // Closing leaves the port's settings in PORT.INI, under the port's name.
    canal.fecha();
    EXPECT_FALSE(canal.conectado());
    EXPECT_FALSE(estado.last().at(0).toBool());
    // A fresh ArquivoPortas on the same file shows that fecha wrote the settings, under the
    // configured name COM4 rather than the pty path.
    const auto guardada = ArquivoPortas(ini).Le(ArquivoPortas::SecaoBalanca());
    ASSERT_TRUE(guardada.has_value());
    EXPECT_EQ(guardada->porta, "COM4");
    EXPECT_EQ(guardada->velocidade, 19200);
    EXPECT_EQ(guardada->paridade, ppPar);
}

TEST(CanalBalanca, DispositivoAusenteAvisa) {
    CanalBalanca canal;
    QString aviso;
    // The device path does not exist: opening fails, and the warning names the configured port
    // COM9, not the path.
    EXPECT_FALSE(canal.abreSerial("/dev/nao-existe-balanca", Config("COM9"), &aviso));
    EXPECT_EQ(aviso, MensagensBalanca::PortaIndisponivel("COM9"));
    EXPECT_FALSE(canal.conectado());
    EXPECT_FALSE(PortaSerialExiste("/dev/nao-existe-balanca"));
}

TEST(CanalBalanca, TcpLocal) {
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
    CanalBalanca canal;
    QSignalSpy dados(&canal, &CanalBalanca::dadosRecebidos);
    // abreTcp only starts connecting; aguardaConexao blocks up to 5000 ms and fills the warning on
    // failure.
    canal.abreTcp("127.0.0.1", servidor.serverPort());
    QString aviso;
    ASSERT_TRUE(canal.aguardaConexao(5000, &aviso)) << aviso.toStdString();
    ASSERT_TRUE(servidor.waitForNewConnection(5000));
    QTcpSocket* balanca = servidor.nextPendingConnection();
    // ETX comes before STX and the bytes arrive unchanged, so the channel does no framing of its
    // own; Recebe waits for the final STX.
    balanca->write("E012345\x03\x02");
    balanca->flush();
    EXPECT_EQ(Recebe(dados, "\x02"), QByteArray("E012345\x03\x02"));
    ASSERT_TRUE(canal.solicitaPeso(5));
    ASSERT_TRUE(balanca->waitForReadyRead(5000));
    EXPECT_EQ(balanca->readAll(), QByteArray("\x05"));
    // The spy starts after the traffic, so the emission it waits for is the one the disconnect
    // causes.
    QSignalSpy estado(&canal, &CanalBalanca::conexaoMudou);
    balanca->disconnectFromHost();
    EXPECT_TRUE(estado.wait(5000));
    EXPECT_FALSE(canal.conectado());
}

TEST(CanalBalanca, TcpSemBalancaAvisa) {
    // The port is found free by listening, then released when the server leaves its block, so
    // nothing in this test accepts on it.
    quint16 porta = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        porta = s.serverPort();
    }
    CanalBalanca canal;
    canal.abreTcp("127.0.0.1", porta);
    QString aviso;
    EXPECT_FALSE(canal.aguardaConexao(600, &aviso));
    EXPECT_EQ(aviso, MensagensBalanca::PortaIndisponivel(QStringLiteral("127.0.0.1:%1").arg(porta)));
}

TEST(ConfiguracaoPorta, AplicaRegrasDasConfiguracoes) {
    // One row per rule: the settings, whether the port is a reader's, and the rate, stop bits,
    // parity and flow control the port must end with.
    struct Linha {
        const char* nome;
        ConfiguracaoSerial c;
        bool leitor;
        qint32 velocidade;
        QSerialPort::StopBits parada;
        QSerialPort::Parity paridade;
        QSerialPort::FlowControl fluxo;
    };
    // 250000, and 115200 for a reader, are not applied, so the port keeps the 4800 set before; 1.5
    // stop bits map to OneAndHalfStop and 0 to TwoStop.
    const Linha linhas[] = {
        {"known rate",
         {"COM1", 19200, 8, 1, ppImpar, cfHardware},
         false,
         19200,
         QSerialPort::OneStop,
         QSerialPort::OddParity,
         QSerialPort::HardwareControl},
        {"250000 keeps the rate the port had",
         {"COM1", 250000, 8, 1.5, ppMarca, cfSoftware},
         false,
         4800,
         QSerialPort::OneAndHalfStop,
         QSerialPort::MarkParity,
         QSerialPort::SoftwareControl},
        {"a reader knows no 115200",
         {"COM2", 115200, 7, 2, ppEspaco, cfNenhum},
         true,
         4800,
         QSerialPort::TwoStop,
         QSerialPort::SpaceParity,
         QSerialPort::NoFlowControl},
        {"0 stop bits are two",
         {"COM1", 9600, 8, 0, ppNenhum, cfNenhum},
         false,
         9600,
         QSerialPort::TwoStop,
         QSerialPort::NoParity,
         QSerialPort::NoFlowControl},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        QSerialPort porta;
        // 4800 is set first, so a row expecting 4800 shows a rate that AplicaConfiguracao left
        // alone.
        porta.setBaudRate(4800);
        AplicaConfiguracao(porta, l.c, l.leitor);
        EXPECT_EQ(porta.baudRate(), l.velocidade);
        EXPECT_EQ(porta.stopBits(), l.parada);
        EXPECT_EQ(porta.parity(), l.paridade);
        EXPECT_EQ(porta.flowControl(), l.fluxo);
    }
}

TEST(ConfiguracaoPorta, ArquivoPortasGuardaCadaPapel) {
    QTemporaryDir dir;
    // The file sits in a subdirectory the fresh temporary directory lacks; reading it gives no
    // value, and Grava must still succeed.
    const ArquivoPortas arquivo(dir.filePath("sub/PORT.INI"));
    EXPECT_FALSE(arquivo.Le(ArquivoPortas::SecaoBalanca()).has_value());
    const ConfiguracaoSerial balanca{"COM3", 2400, 7, 2, ppImpar, cfSoftware};
    const ConfiguracaoSerial leitor{"/dev/ttyUSB0", 9600, 8, 1, ppNenhum, cfHardware};
    ASSERT_TRUE(arquivo.Grava(ArquivoPortas::SecaoBalanca(), balanca));
    // Both sections go into one file; each reads back equal, so writing the reader's section
    // leaves the scale's section intact.
    ASSERT_TRUE(arquivo.Grava(ArquivoPortas::SecaoLeitor(), leitor));
    EXPECT_EQ(arquivo.Le(ArquivoPortas::SecaoBalanca()).value_or(ConfiguracaoSerial{}), balanca);
    EXPECT_EQ(arquivo.Le(ArquivoPortas::SecaoLeitor()).value_or(ConfiguracaoSerial{}), leitor);
}

TEST(CanalBalanca, LeitorSerial) {
    Pty pty;
    ASSERT_FALSE(pty.caminho.isEmpty());
    QTemporaryDir dir;
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.TipoLeitor = "S";
    p.PortaComunicacaoLeitor = "COM2";
    p.BitsSegundosLeitor = 115200; // no reader rate: the port keeps its own
    p.BitsDadosLeitor = 8;
    p.BitsParadaLeitor = 1;
    p.StringInicioLeitor = "#";
    p.StringFimLeitor = "\r";
    CanalBalanca canal;
    LeitorPacotes pacotes;
    QObject::connect(&canal, &CanalBalanca::dadosRecebidos, &pacotes, &LeitorPacotes::recebe);
    QSignalSpy lidos(&pacotes, &LeitorPacotes::pacote);
    const QString caminho = pty.caminho;
    // Maps configured names to devices: only COM2 resolves, to the pseudo-terminal, and any other
    // name gives an empty path.
    auto resolve = [caminho](const QString& nome) { return nome == "COM2" ? caminho : QString(); };
    QString aviso;
    ASSERT_TRUE(ConectaLeitorSerial(canal, pacotes, p, resolve, dir.filePath("PORT.INI"), &aviso))
        << aviso.toStdString();
    EXPECT_NE(canal.serial()->baudRate(), 115200);
    // The bytes before '#' are dropped, and the trailing "#12" has no CR yet, so exactly one
    // packet comes out, start and end strings included.
    pty.escreve("lixo#7891234567895\r#12");
    ASSERT_TRUE(lidos.wait(5000));
    EXPECT_EQ(lidos.at(0).at(0).toString(), "#7891234567895\r");

    p.PortaComunicacaoLeitor = "COM8";
    // COM8 resolves to no device, so connecting fails and the warning names COM8.
    EXPECT_FALSE(ConectaLeitorSerial(canal, pacotes, p, resolve, dir.filePath("PORT.INI"), &aviso));
    EXPECT_EQ(aviso, MensagensBalanca::LeitorIndisponivel("COM8"));
    p.TipoLeitor = "T";
    EXPECT_FALSE(ConectaLeitorSerial(canal, pacotes, p, resolve, dir.filePath("PORT.INI"), &aviso));
}
