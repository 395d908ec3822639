// The printer stand-in draws a picture beside each job it stores, with the station's preview:
// graphics downloaded in one job serve the next, and a job that draws nothing is still stored,
// its warnings beside it.

#include "platform/io/SinkDeTeste.h"

#include <QImage>
#include <QTcpSocket>

namespace {

void Envia(const SinkDeTeste& sink, const QByteArray& dados) {
    QTcpSocket s;
    s.connectToHost("127.0.0.1", sink.porta());
    ASSERT_TRUE(s.waitForConnected(5000));
    s.write(dados);
    ASSERT_TRUE(s.waitForBytesWritten(5000));
    s.disconnectFromHost();
    if (s.state() != QAbstractSocket::UnconnectedState) s.waitForDisconnected(5000);
}

} // namespace

TEST(PreviaSink, EachStoredJobGetsItsPictureAndGarbageItsWarnings) {
    SinkDeTeste sink;
    Envia(sink, "~DGR:QUADRO.GRF,8,2,FFFF80018001FFFF");
    Envia(sink, "^XA^PW200^LL100^FO10,10^XGR:QUADRO.GRF,1,1^FS^FO40,10^A0N,30,30^FDCAIXA^FS^XZ");
    Envia(sink, QByteArray("\x00\xFF", 2) + "^XA^FO99999,-5^BCN,,,^FD\x01^ZZ" + QByteArray(300, '~'));

    ASSERT_EQ(sink.esperaArquivos("txt", 1).size(), 1);
    ASSERT_EQ(sink.esperaArquivos("png", 2).size(), 2);
    EXPECT_EQ(sink.arquivos("prn").size(), 3);
    // The graphic download alone draws nothing and has nothing to say; the broken job is
    // drawn as far as it goes, and says what was wrong.
    EXPECT_EQ(sink.arquivos("png"), (QStringList{"etiqueta-000002.png", "etiqueta-000003.png"}));
    EXPECT_EQ(sink.arquivos("txt"), QStringList{"etiqueta-000003.txt"});
    const QImage figura(sink.pasta() + "/etiqueta-000002.png");
    ASSERT_EQ(figura.size(), QSize(200, 100));
    EXPECT_LT(qGray(figura.pixel(10, 10)), 128) << "the graphic sent in the job before";
    const QByteArray avisos = sink.conteudo("etiqueta-000003.txt");
    EXPECT_TRUE(avisos.contains("^ZZ (byte 27): comando desconhecido")) << avisos.constData();
    EXPECT_TRUE(avisos.contains("formato sem ^XZ")) << avisos.constData();
    EXPECT_EQ(sink.comando("jobs").left(2), "ok") << "the stand-in lives on";
}
