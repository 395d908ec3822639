// The station log's line of a label job says what the job had, whatever its values hold.

#include "GeraEtiquetaFixture.h"

#include "platform/env/RegistroEstacao.h"

#include <QDir>
#include <QTemporaryDir>

using RegistroDesfechoTest = GeraEtiquetaFixture;

TEST_F(RegistroDesfechoTest, ValoresComPorcentoFicamComoSao) {
    QTemporaryDir pasta;
    // KAPRO_CONFIG is pointed at a temporary folder before reiniciaRegistro, and the log read
    // below is the one arquivoRegistro then names.
    qputenv("KAPRO_CONFIG", QDir(pasta.path()).filePath("kapro-etiquetas.ini").toLocal8Bit());
    kapro::env::reiniciaRegistro();

    TEtiqueta e = trabalho();
    e.numeroCaixa = "CX%2%9";
    e.portaImpressora = "LPT%3";
    const auto t = roda(e);
    EXPECT_TRUE(t->sucesso());

    QFile f(kapro::env::arquivoRegistro());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    qunsetenv("KAPRO_CONFIG");
    kapro::env::reiniciaRegistro();
    // The % sequences must appear exactly as given in the job, as they would not if the values
    // went through a placeholder substitution.
    EXPECT_TRUE(log.contains("etiqueta: caixa CX%2%9 1/1, produto 1001, 18.250 kg, layout 900, porta LPT%3 (")) << log.toStdString();
}
