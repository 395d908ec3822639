// The spooler roads through the private print spooler that the test command starts: raw queues
// to printer stand-ins (tools/services.sh: KAPRO_PADRAO the default, ETIQUETAS_GENERIC,
// KAPRO_PARADA stopped, KAPRO_SEM_RESPOSTA whose printer never answers).
#include "platform/io/SaidaImpressora.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <thread>

using kapro::io::ErroImpressora;
using kapro::io::ErroSaida;
using kapro::io::EstadoTrabalho;
using kapro::io::LimitesImpressao;
using kapro::io::MapaPortas;
using kapro::io::SaidaImpressora;

namespace {

class SpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("KAPRO_SINK_DIR"))
            GTEST_FAIL() << "CUPS_SERVER and KAPRO_SINK_DIR are not set: run the tests through tools/test.sh";
        marca = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
    }

    SaidaImpressora saida(int spoolerMs = 20000) {
        LimitesImpressao l;
        l.spoolerMs = spoolerMs;
        return SaidaImpressora([this](const QString& t, int, bool) { mensagens << t; }, l,
                               MapaPortas::deArquivo(dir.filePath("portas.ini")));
    }

    // The label holding this test's mark that the stand-in behind a queue stored, waited for.
    // Other test programs may print on the same queues at the same time, so labels are told
    // apart by their mark, never counted.
    QByteArray recebida(const QString& sink, const QByteArray& marcaDaEtiqueta, int esperaMs = 10000) const {
        QElapsedTimer relogio;
        relogio.start();
        const QDir pasta(qEnvironmentVariable("KAPRO_SINK_DIR") + '/' + sink);
        do {
            for (const QString& nome : pasta.entryList({"etiqueta-*.prn"}, QDir::Files)) {
                QFile f(pasta.filePath(nome));
                if (f.open(QIODevice::ReadOnly)) {
                    const QByteArray c = f.readAll();
                    if (c.contains(marcaDaEtiqueta)) return c;
                }
            }
            QThread::msleep(50);
        } while (relogio.elapsed() < esperaMs);
        return {};
    }

    QTemporaryDir dir;
    QByteArray marca;
    QStringList mensagens;
};

} // namespace

TEST_F(SpoolerTest, TextDeviceGoesToTheDefaultDestinationAsLatin1) {
    SaidaImpressora s = saida();
    const QString texto = "^XA^FD" + QString::fromLatin1(marca) + " Lingüiça^XZ";
    EXPECT_TRUE(s.EnviaTextoImpressora(texto, "TSPRN"));
    EXPECT_EQ(recebida("padrao", marca), (texto + "\r\n").toLatin1());
    ASSERT_EQ(s.trabalhosSpooler().size(), 1);
    EXPECT_EQ(s.trabalhosSpooler()[0].destino, "KAPRO_PADRAO");
    EXPECT_EQ(kapro::io::estadoTrabalho(s.trabalhosSpooler()[0]), EstadoTrabalho::Concluido);
    // A printed job cannot be called back; nothing is left that could still print.
    EXPECT_TRUE(s.CancelaTrabalhosSpooler());

    // "PRN": direct text in the code page the label declares (here UTF-8); a label file byte for byte.
    const QByteArray marcaPrn = marca + "-prn";
    EXPECT_TRUE(s.EnviaTextoImpressora("^XA^CI28^FD" + QString::fromLatin1(marcaPrn) + " Lingüiça^XZ", "PRN"));
    EXPECT_EQ(recebida("padrao", marcaPrn), ("^XA^CI28^FD" + QString::fromLatin1(marcaPrn) + " Lingüiça^XZ\r\n").toUtf8());
    const QByteArray marcaArquivo = marca + "-arq";
    QFile f(dir.filePath("etiqueta"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("^XA\r\n^FD" + marcaArquivo + " \xe7\r\n^XZ\r\n");
    f.close();
    EXPECT_FALSE(s.EnviaArquivoPorta(f.fileName(), "PRN"));
    EXPECT_EQ(recebida("padrao", marcaArquivo), "^XA^FD" + marcaArquivo + " \xe7^XZ\r\n");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(SpoolerTest, GenericFindsTheDestinationByNameInAnyCase) {
    SaidaImpressora s = saida();
    const QString texto = "^XA^CI28^FD" + QString::fromLatin1(marca) + " Maçã^XZ";
    EXPECT_TRUE(s.EnviaTextoImpressora(texto, "generic"));
    // One raw block in the label's declared code page (UTF-8), without a line end.
    EXPECT_EQ(recebida("generic", marca), texto.toUtf8());
    ASSERT_EQ(s.trabalhosSpooler().size(), 1);
    EXPECT_EQ(s.trabalhosSpooler()[0].destino, "ETIQUETAS_GENERIC");

    const QByteArray marcaArquivo = marca + "-arq";
    QFile f(dir.filePath("etiqueta"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("^XA\r\n^FD" + marcaArquivo + " \xe7\r\n^XZ\r\n");
    f.close();
    EXPECT_FALSE(s.EnviaArquivoPorta(f.fileName(), "Generic"));
    // The file's own bytes.
    EXPECT_EQ(recebida("generic", marcaArquivo), "^XA^FD" + marcaArquivo + " \xe7^XZ");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(SpoolerTest, NoDestinationByThatNameIsAFailureNeverAnotherPrinter) {
    SaidaImpressora s = saida();
    try {
        s.ImprimeSpoolerGenerico("FILA_QUE_NAO_HA", "^XA^FD" + QString::fromLatin1(marca) + "^XZ");
        ADD_FAILURE() << "printed";
    } catch (const ErroSaida& e) {
        EXPECT_EQ(e.detalhe(), "Nenhuma impressora cujo nome contenha \"FILA_QUE_NAO_HA\" foi localizada!");
    }
    EXPECT_TRUE(s.trabalhosSpooler().isEmpty());
    EXPECT_TRUE(recebida("padrao", marca, 500).isEmpty());
    EXPECT_TRUE(recebida("generic", marca, 0).isEmpty());
}

TEST_F(SpoolerTest, AStoppedQueueFailsTheLabel) {
    SaidaImpressora s = saida();
    EXPECT_EQ(kapro::io::destinoComNome("parada"), "KAPRO_PARADA");
    try {
        s.ImprimeSpoolerGenerico("PARADA", "^XA^XZ");
        ADD_FAILURE() << "printed";
    } catch (const ErroSaida& e) {
        EXPECT_EQ(e.detalhe(), "A fila de impressão KAPRO_PARADA está parada!");
    }
    EXPECT_TRUE(s.trabalhosSpooler().isEmpty());
}

TEST_F(SpoolerTest, AJobNotCompletedInTimeIsCancelledAndFails) {
    SaidaImpressora s = saida(1500);
    try {
        s.ImprimeSpoolerGenerico("SEM_RESPOSTA", "^XA^FD" + QString::fromLatin1(marca) + "^XZ");
        ADD_FAILURE() << "printed";
    } catch (const ErroSaida& e) {
        EXPECT_EQ(e.detalhe(), "A impressão na fila KAPRO_SEM_RESPOSTA não foi concluída no tempo limite (1.5 s) e foi cancelada!");
    }
    ASSERT_EQ(s.trabalhosSpooler().size(), 1);
    EXPECT_EQ(kapro::io::estadoTrabalho(s.trabalhosSpooler()[0]), EstadoTrabalho::Cancelado);
    EXPECT_TRUE(s.CancelaTrabalhosSpooler());
}

TEST_F(SpoolerTest, ASpoolerThatDoesNotAnswerFailsTheLabel) {
    // The spooler's client settings are per thread: a new thread reads the changed variable.
    const QByteArray antes = qgetenv("CUPS_SERVER");
    const QString semSpooler = dir.filePath("sem-spooler.sock");
    qputenv("CUPS_SERVER", semSpooler.toLocal8Bit());
    QString mensagem;
    std::thread([&] {
        try {
            saida().EnviaTextoImpressora("^XA^XZ", "TSPRN");
        } catch (const ErroImpressora& e) {
            mensagem = e.mensagem();
        }
    }).join();
    qputenv("CUPS_SERVER", antes);
    EXPECT_EQ(mensagem, "Problemas ao abrir conexão com a porta TSPRN da impressora !\rO spooler de impressão (" + semSpooler +
                            ") não responde!");
}
