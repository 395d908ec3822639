// The network road: raw TCP to the printer stand-in, with its status asked before and after
// each label, and every way the printer can fail.
#include "SinkDeTeste.h"

#include "platform/io/ErroSaida.h"
#include "platform/io/ImpressoraRede.h"
#include "platform/io/SaidaImpressora.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using kapro::io::ErroImpressora;
using kapro::io::LimitesImpressao;
using kapro::io::MapaPortas;
using kapro::io::SaidaImpressora;
using kapro::io::StatusImpressora;

namespace {

QByteArray resposta(const QByteArray& l1, const QByteArray& l2) {
    return "\x02" + l1 + "\x03\r\n\x02" + l2 + "\x03\r\n\x02" "1234,0\x03\r\n";
}

struct Mensagem {
    QString texto;
    int fonte;
    bool som;
};

LimitesImpressao limitesCurtos() {
    LimitesImpressao l;
    l.rede.conexaoMs = 3000;
    l.rede.statusMs = 3000;
    l.rede.impressaoMs = 3000;
    return l;
}

} // namespace

TEST(StatusImpressora, HostStatusAnswersReadAsFaults) {
    const QByteArray pronta1 = "030,0,0,1218,000,0,0,0,000,0,0,0";
    const QByteArray pronta2 = "001,0,0,0,1,2,6,0,00000000,1,000";
    struct Caso {
        const char* nome;
        QByteArray resposta;
        bool lida;
        QString falha;
        bool parcial = false;
        int formatos = 0;
    } casos[] = {
        {"ready", resposta(pronta1, pronta2), true, {}},
        {"paper out", resposta("030,1,0,1218,000,0,0,0,000,0,0,0", pronta2), true, "A impressora P está sem papel!"},
        {"paused", resposta("030,0,1,1218,000,0,0,0,000,0,0,0", pronta2), true, "A impressora P está em pausa!"},
        {"head open", resposta(pronta1, "001,0,1,0,1,2,6,0,00000000,1,000"), true,
         "A impressora P está com a cabeça de impressão aberta!"},
        {"ribbon out", resposta(pronta1, "001,0,0,1,1,2,6,0,00000000,1,000"), true, "A impressora P está sem fita!"},
        {"buffer full", resposta("030,0,0,1218,000,1,0,0,000,0,0,0", pronta2), true,
         "A impressora P está com a memória de recepção cheia!"},
        {"head too hot", resposta("030,0,0,1218,000,0,0,0,000,0,0,1", pronta2), true,
         "A cabeça de impressão da impressora P está fora da temperatura de trabalho!"},
        {"partial label is no printer fault", resposta("030,0,0,1218,001,0,0,1,000,0,0,0", pronta2), true, {}, true, 1},
        {"noise around the frames", "lixo" + resposta(pronta1, pronta2) + "\r\n", true, {}},
        {"two lines only", "\x02" + pronta1 + "\x03\r\n\x02" + pronta2 + "\x03\r\n", false, {}},
        {"field not a number", resposta("030,x,0,1218,000,0,0,0,000,0,0,0", pronta2), false, {}},
        {"too few fields", resposta("030,0,0", pronta2), false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto s = kapro::io::interpretaStatus(c.resposta);
        ASSERT_EQ(s.has_value(), c.lida);
        if (!s) continue;
        EXPECT_EQ(s->falha("P"), c.falha);
        EXPECT_EQ(s->formatoParcial, c.parcial);
        EXPECT_EQ(s->formatosNoBuffer, c.formatos);
    }
}

TEST(ImpressoraRede, LabelsReachTheNetworkPrinterWhole) {
    SinkDeTeste sink;
    QTemporaryDir dir;
    std::vector<Mensagem> mensagens;
    SaidaImpressora s([&](const QString& t, int f, bool som) { mensagens.push_back({t, f, som}); }, limitesCurtos(),
                      MapaPortas::deArquivo(dir.filePath("portas.ini")));

    EXPECT_TRUE(s.EnviaTextoImpressora("^XA^CI28^FDPeito de frango ção^XZ", sink.endereco()));
    const QStringList recebidas = sink.esperaArquivos("prn");
    ASSERT_EQ(recebidas.size(), 1);
    // The status queries are not part of the label.
    EXPECT_EQ(sink.conteudo(recebidas[0]), QString("^XA^CI28^FDPeito de frango ção^XZ\r\n").toUtf8());
    EXPECT_TRUE(mensagens.empty());
}

TEST(ImpressoraRede, APrinterThatCannotPrintFailsTheLabel) {
    struct Caso {
        const char* nome;
        QStringList opcoes;       // the stand-in's faults from its start
        QString comando;          // or given while it runs
        QString mensagem;         // the station's message, first line
        QString detalhe;          // the reason, or how it starts
        QString guardado = {};    // what the stand-in keeps of the label
    } casos[] = {
        {"printer off", {}, "refuse on", "Problemas ao abrir a porta %1 da impressora !",
         "A impressora %1 não aceitou a conexão ("},
        {"paper out", {"--status", "paper-out"}, {}, "Problemas ao enviar dados para a impressora !",
         "A impressora %1 está sem papel!"},
        {"paused", {}, "status paused", "Problemas ao enviar dados para a impressora !", "A impressora %1 está em pausa!"},
        {"head open", {"--status", "head-open"}, {}, "Problemas ao enviar dados para a impressora !",
         "A impressora %1 está com a cabeça de impressão aberta!"},
        {"ribbon out", {"--status", "ribbon-out"}, {}, "Problemas ao enviar dados para a impressora !",
         "A impressora %1 está sem fita!"},
        {"no status answer", {"--silent"}, {}, "Problemas ao abrir a porta %1 da impressora !",
         "A impressora %1 não respondeu à consulta de situação!"},
        {"job cut mid-way", {"--cut", "10"}, {}, "Problemas ao enviar dados para a impressora !",
         "A conexão com a impressora %1 caiu durante o envio da etiqueta!", "cortada"},
    };
    QTemporaryDir dir;
    const QByteArray etiqueta = "^XA^FO50,50^FDCaixa 000123^FS^XZ";
    const QString arquivo = dir.filePath("etiqueta_000123");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(etiqueta);
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SinkDeTeste sink(c.opcoes);
        if (!c.comando.isEmpty()) {
            ASSERT_TRUE(sink.comando(c.comando).startsWith("ok"));
        }
        std::vector<Mensagem> mensagens;
        SaidaImpressora s([&](const QString& t, int f, bool som) { mensagens.push_back({t, f, som}); }, limitesCurtos(),
                          MapaPortas::deArquivo(dir.filePath("portas.ini")));

        EXPECT_TRUE(s.EnviaArquivoPorta(arquivo, sink.endereco()));
        ASSERT_EQ(mensagens.size(), 1u);
        const QString esperada = c.mensagem.arg(sink.endereco()) + '\r' + c.detalhe.arg(sink.endereco());
        EXPECT_TRUE(mensagens[0].texto.startsWith(esperada)) << mensagens[0].texto.toStdString();
        EXPECT_EQ(mensagens[0].fonte, 20);
        EXPECT_TRUE(mensagens[0].som);

        try {
            s.EnviaTextoImpressora(etiqueta, sink.endereco());
            ADD_FAILURE() << "reported as printed";
        } catch (const ErroImpressora& e) {
            EXPECT_TRUE(e.mensagem().startsWith("Problemas ao abrir conexão com a porta " + sink.endereco() +
                                                " da impressora !\r" + c.detalhe.arg(sink.endereco())))
                << e.mensagem().toStdString();
        }
        // Nothing printed; a cut job is kept apart as what it is.
        EXPECT_TRUE(sink.arquivos("prn").isEmpty());
        if (!c.guardado.isEmpty()) {
            EXPECT_FALSE(sink.esperaArquivos(c.guardado).isEmpty());
        }
    }
}

TEST(ImpressoraRede, PaperRunningOutDuringALabelFailsItAndCancelsItAtThePrinter) {
    SinkDeTeste sink({"--paper", "1"});
    QTemporaryDir dir;
    SaidaImpressora s({}, limitesCurtos(), MapaPortas::deArquivo(dir.filePath("portas.ini")));

    EXPECT_TRUE(s.EnviaTextoImpressora("^XA^FDultima do rolo^XZ", sink.endereco()));
    try {
        s.EnviaTextoImpressora("^XA^FDsem papel^XZ", sink.endereco());
        ADD_FAILURE() << "reported as printed";
    } catch (const ErroImpressora& e) {
        EXPECT_EQ(e.detalhe(), "A impressora " + sink.endereco() + " está sem papel!");
    }
    // The held label was cancelled at the printer: loading paper does not bring it out.
    const QStringList canceladas = sink.esperaArquivos("cancelada");
    ASSERT_EQ(canceladas.size(), 1);
    EXPECT_EQ(sink.conteudo(canceladas[0]), "^XA^FDsem papel^XZ\r\n");
    EXPECT_TRUE(sink.comando("paper 100").startsWith("ok"));
    const QStringList impressas = sink.arquivos("prn");
    ASSERT_EQ(impressas.size(), 1);
    EXPECT_EQ(sink.conteudo(impressas[0]), "^XA^FDultima do rolo^XZ\r\n");
}

TEST(ImpressoraRede, PrinterThatIsGoneFailsWithinTheLimit) {
    quint16 porta = 0;
    {
        SinkDeTeste sink;
        porta = sink.porta();
    }
    QTemporaryDir dir;
    SaidaImpressora s({}, limitesCurtos(), MapaPortas::deArquivo(dir.filePath("portas.ini")));
    EXPECT_THROW(s.EnviaTextoImpressora("^XA^XZ", QStringLiteral("127.0.0.1:%1").arg(porta)), ErroImpressora);
    EXPECT_THROW(s.EnviaTextoImpressora("^XA^XZ", "impressora-inexistente.invalid:9100"), ErroImpressora);
}

TEST(ImpressoraRede, APeerThatFloodsItsAnswerIsDroppedAtTheCap) {
    // Something that is no label printer: it answers the status query with an endless frame.
    const int escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(escuta, 0);
    sockaddr_in end{};
    end.sin_family = AF_INET;
    end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tam = sizeof end;
    ASSERT_EQ(::bind(escuta, reinterpret_cast<sockaddr*>(&end), sizeof end), 0);
    ASSERT_EQ(::listen(escuta, 1), 0);
    ASSERT_EQ(::getsockname(escuta, reinterpret_cast<sockaddr*>(&end), &tam), 0);
    std::thread inunda([escuta] {
        const int c = ::accept(escuta, nullptr, nullptr);
        if (c < 0) return;
        const QByteArray bloco = "\x02" + QByteArray(8192, 'A');
        while (::send(c, bloco.constData(), size_t(bloco.size()), MSG_NOSIGNAL) > 0) {
        }
        ::close(c);
    });

    kapro::io::LimitesRede limites;
    limites.statusMs = 60000;
    limites.respostaMaxBytes = 16 * 1024;
    QElapsedTimer relogio;
    relogio.start();
    try {
        kapro::io::enviaRede("127.0.0.1", ntohs(end.sin_port), "^XA^XZ", limites);
        ADD_FAILURE() << "sent";
    } catch (const kapro::io::ErroSaida& e) {
        EXPECT_EQ(e.etapa(), kapro::io::ErroSaida::Etapa::Abertura);
        EXPECT_EQ(e.detalhe(), QStringLiteral("A impressora 127.0.0.1:%1 enviou mais de 16384 bytes sem completar a resposta "
                                              "de situação: a conexão foi encerrada!")
                                   .arg(ntohs(end.sin_port)));
    }
    EXPECT_LT(relogio.elapsed(), limites.statusMs) << "dropped at the cap, not at the time limit";
    inunda.join();
    ::close(escuta);
}
