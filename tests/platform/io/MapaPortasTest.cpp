#include "platform/io/ArquivosEstacao.h"
#include "platform/io/MapaPortas.h"
#include "platform/io/PortaImpressao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using kapro::io::DestinoPorta;
using kapro::io::MapaPortas;
using Tipo = DestinoPorta::Tipo;

namespace {

void escreve(const QString& arquivo, const QByteArray& conteudo) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

QByteArray le(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The station's settings folder pointed at a temporary one for the test's life.
class PastaEstacao {
public:
    PastaEstacao() : antes_(qgetenv("KAPRO_CONFIG")) { qputenv("KAPRO_CONFIG", dir_.filePath("kapro-etiquetas.ini").toLocal8Bit()); }
    ~PastaEstacao() {
        if (antes_.isEmpty()) qunsetenv("KAPRO_CONFIG");
        else qputenv("KAPRO_CONFIG", antes_);
    }
    QString arquivo(const QString& nome) const { return dir_.filePath(nome); }

private:
    QTemporaryDir dir_;
    QByteArray antes_;
};

} // namespace

TEST(MapaPortas, NamesResolveToDevicesFilesAndPrinters) {
    QTemporaryDir dir;
    const QString arquivoComum = dir.filePath("comum.txt");
    escreve(arquivoComum, "conteudo");
    ASSERT_TRUE(QFile::link(arquivoComum, dir.filePath("atalho.prn")));
    const QString mapa = dir.filePath("portas.ini");
    escreve(mapa, QStringLiteral("[Portas]\n"
                                 "lpt1=/dev/pts/77\n"
                                 "COM3=/dev/ttyUSB0\n"
                                 "ARQUIVO=%1/saida.prn\n"
                                 "EXPEDICAO=impressora-linha2.local:9100\n"
                                 "RELATIVO=saida.prn\n"
                                 "ATALHO=%1/atalho.prn\n"
                                 "COMUM=%1/comum.txt\n"
                                 "SUBIDA=/dev/../etc/passwd\n"
                                 "PASTA=%1\n")
                      .arg(dir.path())
                      .toUtf8());
    const MapaPortas m = MapaPortas::deArquivo(mapa);

    struct Caso {
        const char* nome;
        QString porta;
        Tipo tipo;
        QString caminho;
        QString host = {};
        quint16 portaTcp = 0;
    } casos[] = {
        {"map entry, any letter case", "LPT1", Tipo::Dispositivo, "/dev/pts/77"},
        {"map entry overrides the default", "com3", Tipo::Dispositivo, "/dev/ttyUSB0"},
        {"default serial name", "COM1", Tipo::Dispositivo, "/dev/ttyS0"},
        {"default beyond detection", "COM21", Tipo::Dispositivo, "/dev/ttyS20"},
        {"file named on purpose", "arquivo", Tipo::Arquivo, dir.filePath("saida.prn")},
        {"network printer in the map", "EXPEDICAO", Tipo::Rede, {}, "impressora-linha2.local", 9100},
        {"network printer typed", "10.1.2.30:9100", Tipo::Rede, {}, "10.1.2.30", 9100},
        {"IPv6 network printer", "[::1]:9101", Tipo::Rede, {}, "::1", 9101},
        {"absolute device path", "/dev/null", Tipo::Dispositivo, "/dev/null"},
        {"device path that is missing", "/dev/usb/lp9", Tipo::Dispositivo, "/dev/usb/lp9"},
        {"typed path of a plain file", arquivoComum, Tipo::Desconhecido, {}},
        {"typed path of a new file", dir.filePath("novo.prn"), Tipo::Desconhecido, {}},
        {"relative path in the map", "RELATIVO", Tipo::Desconhecido, {}},
        {"existing file named on purpose", "COMUM", Tipo::Arquivo, arquivoComum},
        {"link to a file in the map", "ATALHO", Tipo::Desconhecido, {}},
        {"map path out of /dev by ..", "SUBIDA", Tipo::Desconhecido, {}},
        {"folder in the map", "PASTA", Tipo::Desconhecido, {}},
        {"typed path out of /dev by ..", "/dev/../etc/passwd", Tipo::Desconhecido, {}},
        {"typed link to a file", dir.filePath("atalho.prn"), Tipo::Desconhecido, {}},
        {"name nobody knows", "IMPRESSORA9", Tipo::Desconhecido, {}},
        {"relative file name", "etiqueta.txt", Tipo::Desconhecido, {}},
        {"COM0 is no port", "COM0", Tipo::Desconhecido, {}},
        {"port out of range", "host:70000", Tipo::Desconhecido, {}},
        {"empty", "  ", Tipo::Desconhecido, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const DestinoPorta d = m.resolve(c.porta);
        EXPECT_EQ(d.tipo, c.tipo);
        EXPECT_EQ(d.caminho, c.caminho);
        EXPECT_EQ(d.host, c.host);
        EXPECT_EQ(d.portaTcp, c.portaTcp);
        if (c.tipo == Tipo::Desconhecido) {
            EXPECT_FALSE(d.motivo.isEmpty());
        }
    }
    // Resolving never creates anything.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("novo.prn")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("saida.prn")));

    const DestinoPorta lpt = MapaPortas::deArquivo(dir.filePath("nenhum.ini")).resolve("LPT2");
    EXPECT_TRUE(lpt.caminho == "/dev/usb/lp1" || lpt.caminho == "/dev/lp1") << lpt.caminho.toStdString();
}

TEST(MapaPortas, SerialDetectionListsCom1ToCom20WithTheMap) {
    QTemporaryDir dir;
    escreve(dir.filePath("portas.ini"), "[Portas]\nCOM2=/dev/ttyUSB1\nCOM5=192.168.0.9:4001\n");
    const auto lista = MapaPortas::deArquivo(dir.filePath("portas.ini")).portasSeriais();
    ASSERT_EQ(lista.size(), 19); // COM5 leads to no device
    EXPECT_EQ(lista[0], qMakePair(QString("COM1"), QString("/dev/ttyS0")));
    EXPECT_EQ(lista[1], qMakePair(QString("COM2"), QString("/dev/ttyUSB1")));
    EXPECT_EQ(lista[3].first, "COM4");
    EXPECT_EQ(lista[4].first, "COM6");
    EXPECT_EQ(lista.last(), qMakePair(QString("COM20"), QString("/dev/ttyS19")));
}

TEST(MapaPortas, StationFilesLiveInTheSettingsFolder) {
    PastaEstacao pasta;
    EXPECT_EQ(kapro::io::arquivoMapaPortas(), pasta.arquivo("portas.ini"));
    EXPECT_EQ(kapro::io::arquivoPortaImpressao(), pasta.arquivo("PORT.INI"));
    escreve(pasta.arquivo("portas.ini"), "[Portas]\nLPT1=/dev/pts/55\n");
    EXPECT_EQ(MapaPortas::daEstacao().dispositivo("LPT1"), "/dev/pts/55");
}

TEST(PortaImpressao, LabelPortFileIsReadOnlyWithItsPrefix) {
    PastaEstacao pasta;
    // A PORT.INI in the process's current folder is not the station's.
    QTemporaryDir outra;
    const QString atual = QDir::currentPath();
    QDir::setCurrent(outra.path());
    escreve(outra.filePath("PORT.INI"), "[PORTA] LPT3");
    EXPECT_EQ(kapro::io::LePortaImpressao(), std::nullopt);
    QDir::setCurrent(atual);

    struct Caso {
        const char* nome;
        QByteArray linha;
        std::optional<QString> porta;
    } casos[] = {
        {"as written", "[PORTA] LPT2", "LPT2"},
        {"blanks and a line end", "[PORTA]   COM1  \r\n", "COM1"},
        {"only the first line", "[PORTA] GENERIC\n[PORTA] LPT1", "GENERIC"},
        {"network printer", "[PORTA] 10.0.0.5:9100", "10.0.0.5:9100"},
        {"no prefix", "XXXXXXXLPT2", std::nullopt},
        {"another prefix", "[PORT]  LPT2", std::nullopt},
        {"prefix without a name", "[PORTA] ", std::nullopt},
        {"empty file", "", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        escreve(pasta.arquivo("PORT.INI"), c.linha);
        EXPECT_EQ(kapro::io::LePortaImpressao(), c.porta);
    }
}

TEST(PortaImpressao, WritingKeepsOneLineWithoutLineEnd) {
    PastaEstacao pasta;
    kapro::io::GravaPortaImpressao("LPT1");
    kapro::io::GravaPortaImpressao(" TSPRN ");
    EXPECT_EQ(le(pasta.arquivo("PORT.INI")), "[PORTA] TSPRN");
    EXPECT_EQ(kapro::io::LePortaImpressao(), "TSPRN");

    try {
        kapro::io::GravaPortaImpressao("  ");
        ADD_FAILURE() << "an empty port was written";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "A porta de impressão não foi selecionada!");
    }
    EXPECT_THROW(kapro::io::GravaPortaImpressao("LPT1\n[PORTA] COM1"), std::runtime_error);
    EXPECT_EQ(le(pasta.arquivo("PORT.INI")), "[PORTA] TSPRN");
    EXPECT_TRUE(kapro::io::portasImpressaoEstacao().contains("GENERIC"));
}

TEST(PortaImpressao, OnlyTheStationsOwnRegularFileIsReadOrReplaced) {
    PastaEstacao pasta;
    QTemporaryDir outra;
    const QString alheio = outra.filePath("alheio.ini");
    escreve(alheio, "[PORTA] /dev/null");
    const QString arquivo = pasta.arquivo("PORT.INI");

    // A link to someone else's file chooses no port and is never written through.
    ASSERT_TRUE(QFile::link(alheio, arquivo));
    EXPECT_EQ(kapro::io::LePortaImpressao(), std::nullopt);
    try {
        kapro::io::GravaPortaImpressao("LPT1");
        ADD_FAILURE() << "written through the link";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "O arquivo da porta de impressão \"" + arquivo + "\" não é um arquivo comum (é um atalho): a porta não "
                                                                   "foi gravada!");
    }
    EXPECT_EQ(le(alheio), "[PORTA] /dev/null");

    // A FIFO in its place is not waited on.
    ASSERT_TRUE(QFile::remove(arquivo));
    ASSERT_EQ(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0);
    EXPECT_EQ(kapro::io::LePortaImpressao(), std::nullopt);
    EXPECT_THROW(kapro::io::GravaPortaImpressao("LPT1"), std::runtime_error);
}
