// A job from its record to the label bytes at a printer, by every road of the station, through
// the real outputs: the printer stand-in on a network port and on a pseudo-terminal (named in
// a port map of the test's own), and the private print spooler's default destination and its
// "GENERIC" queue (the test services: tools/services.sh). A road that fails takes the label
// back with its reason, and nothing of it is at the printer.

#include "GeraEtiquetaFixture.h"

#include "platform/io/SinkDeTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// A box number no other test program prints (they share the spooler's printers).
QString caixaUnica(const QString& prefixo) {
    return prefixo + "-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
}

// The label of the printer stand-in in `pasta` (files etiqueta-*.ext) that holds `marca`.
QByteArray naImpressora(const QString& pasta, const QString& marca, const QString& ext = "prn", int esperaMs = 10000) {
    QElapsedTimer relogio;
    relogio.start();
    do {
        const QDir d(pasta);
        for (const QString& n : d.entryList({"etiqueta-*." + ext}, QDir::Files)) {
            QFile f(d.filePath(n));
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray c = f.readAll();
                if (c.contains(marca.toUtf8())) return c;
            }
        }
        QThread::msleep(50);
    } while (relogio.elapsed() < esperaMs);
    return {};
}

} // namespace

class EstradasImpressoraTest : public GeraEtiquetaFixture {
protected:
    void SetUp() override {
        GeraEtiquetaFixture::SetUp();
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("KAPRO_SINK_DIR"))
            GTEST_FAIL() << "CUPS_SERVER and KAPRO_SINK_DIR are not set: run the tests through tools/test.sh";
    }

    // The station's port map for this test: the stand-ins by name, a device that is not there.
    ConfiguracaoGeraEtiqueta estacao() {
        QFile f(dir.filePath("portas.ini"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("[Portas]\nETQ_REDE=%1\nETQ_SERIAL=%2\nETQ_SUMIDA=/dev/kapro-sem-impressora\n")
                    .arg(rede.endereco(), serial.pty())
                    .toUtf8());
        f.close();
        ConfiguracaoGeraEtiqueta c;
        c.pausaConfirmacaoMs = 0;
        c.mapa = kapro::io::MapaPortas::deArquivo(dir.filePath("portas.ini"));
        c.pastaTrabalho = dir.filePath("trabalho");
        c.limites.spoolerMs = 20000;
        c.limites.rede.impressaoMs = 5000;
        return c;
    }

    std::shared_ptr<TGeraEtiquetaTesteira> imprime(const QString& porta, const QString& caixa, int layout) {
        TEtiqueta e = trabalho();
        e.portaImpressora = porta;
        e.numeroCaixa = caixa;
        e.idLayoutImpressao = layout;
        auto t = TGeraEtiquetaTesteira::CriarEtq(e, &efeitos, nullptr, estacao());
        t->wait();
        return t;
    }

    QTemporaryDir dir;
    SinkDeTeste rede;
    SinkDeTeste serial{{"--pty"}};
};

TEST_F(EstradasImpressoraTest, AEtiquetaChegaPorTodasAsEstradas) {
    const QString padrao = qEnvironmentVariable("KAPRO_SINK_DIR") + "/padrao";
    const QString generic = qEnvironmentVariable("KAPRO_SINK_DIR") + "/generic";
    const struct {
        const char* nome;
        QString porta;
        QString pasta;
        int layout;
    } casos[] = {
        {"rede pelo mapa, modelo", "ETQ_REDE", rede.pasta(), LayoutPrimario},
        {"rede pelo endereço, clássico", rede.endereco(), rede.pasta(), LayoutClassico},
        {"dispositivo serial, modelo", "ETQ_SERIAL", serial.pasta(), LayoutPrimario},
        {"dispositivo serial, clássico", "ETQ_SERIAL", serial.pasta(), LayoutClassico},
        {"spooler, destino padrão", "TSPRN", padrao, LayoutPrimario},
        {"spooler, arquivo no destino padrão", "PRN", padrao, LayoutClassico},
        {"spooler, GENERIC", "GENERIC", generic, LayoutPrimario},
        {"spooler, GENERIC clássico", "generic", generic, LayoutClassico},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caixa = caixaUnica("E");
        const auto t = imprime(c.porta, caixa, c.layout);
        EXPECT_TRUE(t->sucesso());
        EXPECT_TRUE(caixas().contains(caixa));
        const QByteArray bytes = naImpressora(c.pasta, caixa);
        EXPECT_TRUE(bytes.startsWith("^XA^FD" + caixa.toUtf8())) << bytes.constData();
        EXPECT_TRUE(bytes.contains("^XZ"));
    }
    EXPECT_TRUE(efeitos.mensagens().empty()) << efeitos.mensagens()[0].texto.toStdString();
}

TEST_F(EstradasImpressoraTest, EstradaQueFalhaDevolveAEtiquetaENadaChegaAImpressora) {
    const struct {
        const char* nome;
        QString porta;
        QString comando;  // to the network stand-in
        QString detalhe;  // the second line of the message
    } casos[] = {
        {"impressora recusa a conexão", "ETQ_REDE", "refuse on", "não aceitou a conexão"},
        {"sem papel", "ETQ_REDE", "status paper-out", "está sem papel!"},
        {"cabeça aberta", "ETQ_REDE", "status head-open", "cabeça de impressão aberta"},
        {"etiqueta cortada no meio", "ETQ_REDE", "cut 5", "caiu durante o envio"},
        {"dispositivo que não existe", "ETQ_SUMIDA", "", "kapro-sem-impressora"},
        {"porta desconhecida nunca vira arquivo", "C:\\etiqueta.prn", "", "não é conhecida nesta estação"},
    };
    int k = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        terminal = QString("ESTRADA-FALHA-%1").arg(++k);
        efeitos.limpa();
        rede.comando("reset");
        if (!c.comando.isEmpty()) EXPECT_TRUE(rede.comando(c.comando).startsWith("ok")) << c.comando.toStdString();
        const QString caixa = caixaUnica("F");
        const auto t = imprime(c.porta, caixa, LayoutPrimario);
        rede.comando("reset");

        EXPECT_FALSE(t->sucesso());
        EXPECT_TRUE(caixas().isEmpty());
        EXPECT_EQ(motivos(), QStringList{"04-Falha na impressão"});
        ASSERT_EQ(efeitos.mensagens().size(), 1u);
        const QString m = efeitos.mensagens()[0].texto;
        EXPECT_TRUE(m.startsWith("Problemas ao abrir conexão com a porta " + c.porta + " da impressora !\r"))
            << m.toStdString();
        EXPECT_TRUE(m.contains(c.detalhe)) << m.toStdString();
        EXPECT_TRUE(naImpressora(rede.pasta(), caixa, "prn", 300).isEmpty());
    }
    EXPECT_FALSE(QFile::exists("C:\\etiqueta.prn"));
}
