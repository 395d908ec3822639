// The device and file roads of the printer outputs, on a real pseudo-terminal read by the
// printer stand-in, on files the port map names, and on FIFOs standing for devices that stop.
#include "SinkDeTeste.h"

#include "platform/io/CodigoPaginaZpl.h"
#include "platform/io/SaidaDispositivo.h"
#include "platform/io/SaidaImpressora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using kapro::io::ErroImpressora;
using kapro::io::LimitesImpressao;
using kapro::io::MapaPortas;
using kapro::io::SaidaImpressora;

namespace {

struct Mensagem {
    QString texto;
    int fonte;
    bool som;
};

class SaidaPortaTest : public ::testing::Test {
protected:
    // The station's map for this test: NAME=VALUE lines.
    MapaPortas mapa(const QStringList& linhas) {
        QFile f(dir.filePath("portas.ini"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[Portas]\n" + linhas.join('\n') + '\n').toUtf8());
        f.close();
        return MapaPortas::deArquivo(f.fileName());
    }
    SaidaImpressora saida(const MapaPortas& m, int dispositivoMs = 5000) {
        LimitesImpressao limites;
        limites.dispositivoMs = dispositivoMs;
        return SaidaImpressora([this](const QString& t, int f, bool s) { mensagens.push_back({t, f, s}); }, limites, m);
    }
    QString arquivoEtiqueta(const QByteArray& conteudo, const QString& nome = "etiqueta_1") {
        const QString caminho = dir.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
    static QByteArray le(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    std::vector<Mensagem> mensagens;
};

} // namespace

TEST_F(SaidaPortaTest, DirectTextReachesASerialPrinterInTheLabelsCodePageWithLineEnd) {
    SinkDeTeste sink({"--pty"});
    ASSERT_FALSE(sink.pty().isEmpty());
    SaidaImpressora s = saida(mapa({"LPT1=" + sink.pty()}));
    // The printer reads what the label declares: UTF-8 after ^CI28, Windows-1252 without ^CI
    // (and with ^CI27); a ^CI further on changes what follows it.
    const struct {
        const char* nome;
        QString texto;
        QByteArray bytes;
    } casos[] = {
        {"UTF-8 declared", "^XA^CI28^FDFrigorífico – Coxão mole\n2 kg^FS^XZ",
         QString("^XA^CI28^FDFrigorífico – Coxão mole\n2 kg^FS^XZ\r\n").toUtf8()},
        {"nothing declared", "^XA^FDFrigorífico – Coxão^FS^XZ",
         QByteArray("^XA^FDFrigor\xED" "fico \x96 Cox\xE3" "o^FS^XZ\r\n")},
        {"Windows-1252 declared", "^XA^CI27^FDPeças €^FS^XZ", QByteArray("^XA^CI27^FDPe\xE7" "as \x80^FS^XZ\r\n")},
        {"changed on the way", "^XA^FDé^FS^CI28^FDé^FS^CI27^FDé^XZ",
         QByteArray("^XA^FD\xE9^FS^CI28^FD\xC3\xA9^FS^CI27^FD\xE9^XZ\r\n")},
        {"plain", "^XA^FDsegunda^XZ", "^XA^FDsegunda^XZ\r\n"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_TRUE(s.EnviaTextoImpressora(c.texto, n % 2 ? "LPT1" : "lpt1"));
        const QStringList recebidas = sink.esperaArquivos("prn", ++n);
        ASSERT_EQ(recebidas.size(), n);
        EXPECT_EQ(sink.conteudo(recebidas.back()), c.bytes);
    }
    EXPECT_TRUE(mensagens.empty());
}

TEST_F(SaidaPortaTest, LabelFileLinesAreJoinedAndSentInLatin1) {
    SinkDeTeste sink({"--pty"});
    const QString destino = dir.filePath("saida.prn");
    SaidaImpressora s = saida(mapa({"COM2=" + sink.pty(), "ARQUIVO=" + destino}));
    const QByteArray latin1 = QString("^XA\r\n^FDAçúcar^FS\n^XZ\r\n").toLatin1();
    const QString etiqueta = arquivoEtiqueta(latin1);

    EXPECT_FALSE(s.EnviaArquivoPorta(etiqueta, "COM2"));
    const QStringList recebidas = sink.esperaArquivos("prn");
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(sink.conteudo(recebidas[0]), QString("^XA^FDAçúcar^FS^XZ\r\n").toLatin1());

    // A file the map names on purpose is created, then overwritten by the next label.
    EXPECT_FALSE(s.EnviaArquivoPorta(etiqueta, "ARQUIVO"));
    EXPECT_FALSE(s.EnviaArquivoPorta(arquivoEtiqueta("L2\r\n", "etiqueta_2"), "ARQUIVO"));
    EXPECT_EQ(le(destino), "L2\r\n");
    EXPECT_TRUE(mensagens.empty());
}

TEST_F(SaidaPortaTest, BlankTextSendsNothing) {
    const QString destino = dir.filePath("saida.prn");
    SaidaImpressora s = saida(mapa({"ARQUIVO=" + destino}));
    EXPECT_FALSE(s.EnviaTextoImpressora(" \r\n\t ", "ARQUIVO"));
    EXPECT_FALSE(QFileInfo::exists(destino));
}

TEST_F(SaidaPortaTest, UnknownPortIsRefusedAndCreatesNothing) {
    const QString existente = arquivoEtiqueta("dados da planta", "planilha.csv");
    SaidaImpressora s = saida(mapa({}));
    const QString atual = QDir::currentPath();
    QDir::setCurrent(dir.path());

    struct Caso {
        const char* nome;
        QString porta;
    } casos[] = {{"name not in the map", "IMPRESSORA_LINHA"},
                 {"relative file name", "etiqueta.txt"},
                 {"typed path of a new file", dir.filePath("novo.prn")},
                 {"typed path of an existing file", existente}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            s.EnviaTextoImpressora("^XA^XZ", c.porta);
            ADD_FAILURE() << "sent";
        } catch (const ErroImpressora& e) {
            EXPECT_TRUE(e.mensagem().startsWith("Problemas ao abrir conexão com a porta " + c.porta + " da impressora !\r"))
                << e.mensagem().toStdString();
            EXPECT_FALSE(e.detalhe().isEmpty());
        }
        mensagens.clear();
        EXPECT_TRUE(s.EnviaArquivoPorta(arquivoEtiqueta("^XA^XZ"), c.porta));
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_TRUE(mensagens[0].texto.startsWith("Problemas ao abrir a porta " + c.porta + " da impressora !\r"));
        EXPECT_EQ(mensagens[0].fonte, 20);
        EXPECT_TRUE(mensagens[0].som);
    }
    QDir::setCurrent(atual);
    EXPECT_EQ(le(existente), "dados da planta");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << QDir(dir.path()).entryList(QDir::Files).join(' ').toStdString();
}

TEST_F(SaidaPortaTest, MissingDeviceRaisesTheStationMessage) {
    SaidaImpressora s = saida(mapa({"COM4=/dev/kapro-sem-porta"}));
    try {
        s.EnviaTextoImpressora("^XA^XZ", "COM4");
        ADD_FAILURE() << "sent";
    } catch (const ErroImpressora& e) {
        EXPECT_EQ(e.mensagem().section('\r', 0, 0), "Problemas ao abrir conexão com a porta COM4 da impressora !");
        EXPECT_STREQ(e.what(), e.mensagem().toUtf8().constData());
    }
    EXPECT_FALSE(QFileInfo::exists("/dev/kapro-sem-porta"));
}

TEST_F(SaidaPortaTest, LabelFilesThatCannotBeReadWholeAreNeverSent) {
    const QString destino = dir.filePath("saida.prn");
    SaidaImpressora s = saida(mapa({"ARQUIVO=" + destino}));
    QDir(dir.path()).mkdir("pasta");

    struct Caso {
        const char* nome;
        QString arquivo;
        QString mensagem; // empty: failure without a message
    } casos[] = {
        {"missing file", dir.filePath("nao_existe"), {}},
        {"a folder", dir.filePath("pasta"), "Problemas ao acessar o arquivo de impressão \"" + dir.filePath("pasta") + "\"!"},
        // Its size says 0 and reading gives more: the content is not what the file holds.
        {"read differs from its size", "/proc/self/stat", "Problemas ao ler o arquivo de impressão \"/proc/self/stat\"!"},
        {"empty file", arquivoEtiqueta("\r\n\r\n", "vazio"),
         "O arquivo de impressão \"" + dir.filePath("vazio") + "\" está vazio: nenhuma etiqueta foi enviada!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.clear();
        EXPECT_TRUE(s.EnviaArquivoPorta(c.arquivo, "ARQUIVO"));
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(mensagens.empty());
        } else {
            ASSERT_EQ(mensagens.size(), 1u);
            EXPECT_EQ(mensagens[0].texto, c.mensagem);
        }
        EXPECT_FALSE(QFileInfo::exists(destino));
    }
}

TEST_F(SaidaPortaTest, DeviceThatStopsTakingBytesFailsTheLabel) {
    // A FIFO stands for a printer device: one with nobody reading, one whose reader stops
    // reading mid-label, one whose reader goes away.
    const QString fifo = dir.filePath("impressora");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    SaidaImpressora s = saida(mapa({"LPT2=" + fifo}), 300);
    const QByteArray grande(256 * 1024, 'Z');
    const QString etiqueta = arquivoEtiqueta(grande);

    EXPECT_TRUE(s.EnviaArquivoPorta(etiqueta, "LPT2"));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_TRUE(mensagens[0].texto.startsWith("Problemas ao abrir a porta LPT2 da impressora !\r"));

    const int leitor = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leitor, 0);
    mensagens.clear();
    EXPECT_TRUE(s.EnviaArquivoPorta(etiqueta, "LPT2"));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_TRUE(mensagens[0].texto.startsWith("Problemas ao enviar dados para a impressora !\r"));

    ::close(leitor);

    // The reader goes away mid-label: the write fails, and no SIGPIPE takes the station down.
    const int outro = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(outro, 0);
    std::thread sai([outro] {
        QThread::msleep(100);
        ::close(outro);
    });
    SaidaImpressora paciente = saida(mapa({"LPT2=" + fifo}), 10000);
    EXPECT_THROW(paciente.EnviaTextoImpressora(QString(grande), "LPT2"), ErroImpressora);
    sai.join();
}

TEST_F(SaidaPortaTest, TypedPathsReachOnlyDevices) {
    SinkDeTeste sink({"--pty"});
    ASSERT_FALSE(sink.pty().isEmpty());
    const QString fifo = dir.filePath("impressora");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int leitor = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leitor, 0);
    const QString comum = arquivoEtiqueta("dados da planta", "planilha.csv");
    const QString atalhoComum = dir.filePath("atalho.csv");
    ASSERT_TRUE(QFile::link(comum, atalhoComum));
    const QString atalhoFifo = dir.filePath("atalho-impressora");
    ASSERT_TRUE(QFile::link(fifo, atalhoFifo));
    QDir(dir.path()).mkdir("pasta");
    SaidaImpressora s = saida(mapa({}));

    struct Caso {
        const char* nome;
        QString porta;
        bool enviada;
        QString motivo = {};  // the start of the reason given, for a refused port
    } casos[] = {
        {"pseudo-terminal", sink.pty(), true},
        {"FIFO", fifo, true},
        {"symbolic link to a FIFO", atalhoFifo, true},
        {"/dev/null", "/dev/null", true},
        {"regular file", comum, false, "\"" + comum + "\" é um arquivo comum, não um dispositivo"},
        {"symbolic link to a regular file", atalhoComum, false,
         "\"" + atalhoComum + "\" é um atalho (link simbólico) para um arquivo comum, não um dispositivo"},
        {"out of /dev by ..", "/dev/.." + comum, false, "\"/dev/.." + comum + "\" não é um dispositivo: o caminho"},
        {"a . step", "/dev/./null", false, "\"/dev/./null\" não é um dispositivo: o caminho"},
        {"a folder", dir.filePath("pasta"), false, "\"" + dir.filePath("pasta") + "\" é uma pasta"},
        {"a new file", dir.filePath("novo.prn"), false, "\"" + dir.filePath("novo.prn") + "\" não é um dispositivo"},
        {"missing device", "/dev/kapro-sem-porta", false, "/dev/kapro-sem-porta: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            EXPECT_TRUE(s.EnviaTextoImpressora("^XA^FDok^FS^XZ", c.porta));
            EXPECT_TRUE(c.enviada);
        } catch (const ErroImpressora& e) {
            EXPECT_FALSE(c.enviada) << e.mensagem().toStdString();
            EXPECT_TRUE(e.detalhe().startsWith(c.motivo)) << e.detalhe().toStdString();
        }
    }
    char lido[64] = {};
    EXPECT_EQ(::read(leitor, lido, sizeof lido - 1), 2 * qsizetype(sizeof "^XA^FDok^FS^XZ\r\n" - 1)) << "the FIFO and the link to it";
    ::close(leitor);
    EXPECT_EQ(sink.esperaArquivos("prn").size(), 1);
    EXPECT_EQ(le(comum), "dados da planta");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("novo.prn")));
}

TEST_F(SaidaPortaTest, TheKindIsCheckedAgainOnTheOpenedFile) {
    // A path resolved as a device, or as the map's own file, that something else took the place
    // of before the label went out: the opened file's kind decides, and nothing is written.
    using kapro::io::ErroSaida;
    const QString alheio = arquivoEtiqueta("de outro", "alheio.txt");
    const QString atalho = dir.filePath("atalho");
    ASSERT_TRUE(QFile::link(alheio, atalho));
    QDir(dir.path()).mkdir("pasta");
    const struct {
        const char* nome;
        QString caminho;
        bool arquivoDoMapa;
        QString detalhe;
    } casos[] = {
        {"device road, regular file", alheio, false, alheio + " é um arquivo comum, não um dispositivo de impressora: nada foi gravado."},
        {"device road, link to a regular file", atalho, false,
         atalho + " é um arquivo comum, não um dispositivo de impressora: nada foi gravado."},
        {"file road, link", atalho, true,
         atalho + ": a porta é um atalho (link simbólico) e não foi usada; o mapa de portas deve indicar o próprio arquivo."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            kapro::io::escreveDispositivo(c.caminho, c.arquivoDoMapa, "^XA^XZ\r\n", 1000);
            ADD_FAILURE() << "written";
        } catch (const ErroSaida& e) {
            EXPECT_EQ(e.etapa(), ErroSaida::Etapa::Abertura);
            EXPECT_EQ(e.detalhe(), c.detalhe);
        }
    }
    EXPECT_THROW(kapro::io::escreveDispositivo(dir.filePath("pasta"), true, "^XA^XZ\r\n", 1000), ErroSaida);
    EXPECT_EQ(le(alheio), "de outro");

    // The map's own regular file: emptied and written once it is known to be one.
    const QString destino = arquivoEtiqueta("uma etiqueta bem mais longa que a nova", "saida.prn");
    kapro::io::escreveDispositivo(destino, true, "L2\r\n", 1000);
    EXPECT_EQ(le(destino), "L2\r\n");
}

TEST(CodigoPaginaZpl, Windows1252TextComesBackAsWritten) {
    // Every character Windows-1252 has, the 0x80-0x9F ones included, reads back as written.
    const QString texto = QStringLiteral("Frigorífico – Peças € “Coxão” ŠŽœŸ");
    EXPECT_EQ(kapro::io::DecodificaWindows1252(kapro::io::CodificaTextoZpl(texto)), texto);
    EXPECT_EQ(kapro::io::CodificaTextoZpl(QStringLiteral("^FDΩ^FS")), QByteArray("^FD?^FS")) << "none in the code page";
}
