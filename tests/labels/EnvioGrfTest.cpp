/*
 * Tests EnviaArquivosGrf, which sends each selected graphic file to a printer address through a
 * SaidaImpressora. It returns the failure count, one line per file and an invalid-port flag, and
 * updates each file's selection and status. One test sends to a test sink, reads back the bytes
 * and checks the log table kapro_pcp.arquivos_grf_impressao. The other runs ports that fail and
 * checks that nothing is logged.
 */
#include "support/DbFixture.h"

#include "labels/EnvioGrf.h"
#include "platform/io/SaidaImpressora.h"
#include "platform/io/SinkDeTeste.h"

// The demo plant's graphic files sent to the real printer stand-in, as the sending dialog does.
class EnvioGrfTest : public DbFixture {
protected:
    // SIFB.GRF is left unselected, so a full send gives two lines, two printer files and two
    // logged rows.
    QList<ArquivoGrf> demo() {
        return {{11, "LOGO.GRF", "Logotipo da empresa", true, {}},
                {21, "SIF.GRF", "Carimbo SIF", true, {}},
                {22, "SIFB.GRF", "Carimbo SIF", false, {}}};
    }
    QString registros() {
        // Flattens the log into one text: fields are joined by '/', and rows by ',' in insertion
        // order. The failure test expects an empty text when nothing was logged.
        return scalar("SELECT string_agg(id_arquivos_grf || '/' || nome_arquivo || '/' || descricao_pacote || '/' || "
                      "estacao_trabalho || '/' || usuario_impressao, ',' ORDER BY id_arquivos_grf_impressao) FROM "
                      "kapro_pcp.arquivos_grf_impressao");
    }
    kapro::io::SaidaImpressora saida;
};

TEST_F(EnvioGrfTest, EachSelectedFileReachesThePrinterAsStoredAndIsLogged) {
    SinkDeTeste sink;
    QList<ArquivoGrf> arquivos = demo();
    const ResultadoEnvioGrf r = EnviaArquivosGrf(arquivos, sink.endereco(), "BALANCA-DEMO", saida);
    EXPECT_EQ(r.falhas, 0);
    EXPECT_EQ(r.linhas, (QStringList{"SUCESSO: Arquivo LOGO.GRF OK!", "SUCESSO: Arquivo SIF.GRF OK!"}));
    // Waits for two .prn files to arrive at the sink.
    const QStringList etiquetas = sink.esperaArquivos("prn", 2);
    ASSERT_EQ(etiquetas.size(), 2);
    EXPECT_EQ(sink.conteudo(etiquetas[0]),
              "~DGR:LOGO.GRF,00032,002,FFFF80018001800180018001800180018001800180018001800180018001FFFF")
        << "the file as stored, no line end added";
    EXPECT_EQ(registros(), "11/LOGO.GRF/Logotipo da empresa/BALANCA-DEMO/OPERADOR,"
                           "21/SIF.GRF/Carimbo SIF/BALANCA-DEMO/OPERADOR");
    // Every logged row carries the sink's address as its port.
    EXPECT_EQ(scalar("SELECT count(DISTINCT porta_impressao) FROM kapro_pcp.arquivos_grf_impressao "
                     "WHERE porta_impressao = '" + sink.endereco() + "'"),
              "1");
    // Sent files are unmarked: sending again sends nothing.
    EXPECT_FALSE(arquivos[0].selecionado);
    EXPECT_EQ(arquivos[1].status, "Enviado com sucesso!");
    // Because each sent file was unmarked, a second call finds nothing selected and returns no
    // lines.
    EXPECT_TRUE(EnviaArquivosGrf(arquivos, sink.endereco(), "BALANCA-DEMO", saida).linhas.isEmpty());
}

TEST_F(EnvioGrfTest, AFailingFileDoesNotStopTheOthersAndGenericIsRefusedBeforeAnything) {
    const struct {
        const char* nome;
        QString porta;
        int falhas;
        bool portaInvalida;
        QString primeiraLinha;
    } casos[] = {
        {"an unknown port", "NAO_EXISTE", 2, false, "FALHA: Acesso Negado. Arquivo LOGO.GRF"},
        {"a printer that does not answer", "127.0.0.1:1", 2, false, "FALHA: "},
        {"the spooler's generic name", "GENERIC", 0, true, ""},
    };
    for (const auto& c : casos) {
        QList<ArquivoGrf> arquivos = demo();
        const ResultadoEnvioGrf r = EnviaArquivosGrf(arquivos, c.porta, "BALANCA-DEMO", saida);
        EXPECT_EQ(r.falhas, c.falhas) << c.nome;
        EXPECT_EQ(r.portaInvalida, c.portaInvalida) << c.nome;
        EXPECT_TRUE(c.primeiraLinha.isEmpty() ? r.linhas.isEmpty() : r.linhas.value(0).startsWith(c.primeiraLinha))
            << c.nome << ": " << r.linhas.join("|").toStdString();
        if (c.falhas) {
            EXPECT_EQ(arquivos[0].status, "Falhou") << c.nome;
            EXPECT_TRUE(arquivos[1].selecionado) << c.nome << ": a failed file stays marked for the next try";
        }
        // No case logs a row, not even the failed sends.
        EXPECT_EQ(registros(), "") << c.nome;
    }
}
