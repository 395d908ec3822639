/*
 * Drives ImprimeLayout through the LayoutFixture helpers and checks the results. Each test writes
 * boxes to lote_entrada and defines either template layouts ("modelo", one ZPL text per
 * resolution) or classic ones (fields grouped into records). It then sets the job's parameters and
 * printer resolution, prints, and inspects three things: what reached the recording output
 * (saida.envios), the messages in contexto, and the return reasons in contexto.devolucoes. The
 * table-driven tests reset contexto and saida for each case and wrap the print in a savepoint that
 * is rolled back, so one case's database writes never reach the next. The last tests cover the
 * work folder that classic labels are written to.
 */
#include "LayoutFixture.h"

#include "labels/ArquivoTrabalho.h"
#include "labels/EtiquetaZPL.h"

#include <sys/stat.h>
#include <unistd.h>

using ImprimeLayoutTest = LayoutFixture;

namespace {

// Selects the job's box by its NUMERO_CAIXA parameter; several layouts append an extra AND
// condition or an ORDER BY to it, so the text must end inside the WHERE clause.
const QString SqlEtiqueta =
    "SELECT l.numero_caixa, l.peso FROM kapro_pcp.lote_entrada l WHERE l.numero_caixa = :NUMERO_CAIXA";

// Prefix of every failure to compose a classic label; expected texts append "<id> - Clássico
// <id>!\r\r" and then the reason, as in "621 - Clássico 621!\r\rOperation aborted".
const QString FalhaCompor = "Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r";

} // namespace

// A secondary layout id of 0, 0.9 or -3 counts as no layout at all: the call reports success,
// takes nothing back, sends nothing and records no message.
TEST_F(ImprimeLayoutTest, SemLayoutSecundarioNadaAImprimir) {
    pedido.idLayoutImpressao = 424242;  // never read
    for (double id : {0.0, 0.9, -3.0}) {
        pedido.idLayoutImpressaoSecundaria = id;
        const ResultadoLayout r = ImprimeLayout(true, pedido, contexto, saida);
        EXPECT_TRUE(r.impressa);
        EXPECT_FALSE(r.devolvida);
    }
    EXPECT_TRUE(saida.envios.empty());
    EXPECT_TRUE(contexto.mensagens.empty());
}

// An unknown layout throws Abort after one message shown in font 20 with sound, and its return
// reason is the message behind the "03-" prefix.
TEST_F(ImprimeLayoutTest, LayoutInexistenteEncerraOTrabalho) {
    EXPECT_THROW(imprime(424242), Abort);
    ASSERT_EQ(contexto.mensagens.size(), 1u);
    EXPECT_EQ(contexto.mensagens[0].texto, "Verifique a existência do Layout Informado(424242)!");
    EXPECT_EQ(contexto.mensagens[0].fonte, 20);
    EXPECT_TRUE(contexto.mensagens[0].som);
    // Not printed, so not kept.
    EXPECT_EQ(contexto.devolucoes, QStringList{"03-Verifique a existência do Layout Informado(424242)!"});

    // A missing secondary layout ends the job too, but the box keeps its printed primary label.
    contexto = {};
    EXPECT_THROW(imprime(424243, true), Abort);
    EXPECT_EQ(contexto.mensagens.size(), 1u);
    // The secondary flag is the only difference from the first call, and it alone suppresses the
    // return entry.
    EXPECT_TRUE(contexto.devolucoes.isEmpty());
}

TEST_F(ImprimeLayoutTest, ModeloImprimeCadaLinhaEUsaOLayout) {
    gravaEtiqueta();
    gravaEtiqueta("000000042002", "12.25");
    gravaEtiqueta("000000042003", "7");
    const QString t = "^XA^FD<<NUMERO_CAIXA>>^FS^FD<<PESO>>^FS^XZ";
    // A name the engine does not offer fails before anything is printed.
    modelo(501, SqlEtiqueta + " AND CAST(:LOTE AS text) IS NULL", t);
    // LOTE is not among the parameters the engine supplies, so the layout fails before sending and
    // its one message names both the parameter and the layout.
    EXPECT_FALSE(imprime(501).impressa);
    ASSERT_EQ(contexto.mensagens.size(), 1u);
    EXPECT_EQ(contexto.mensagens[0].texto,
              "Parâmetro (LOTE) informado no SQL do Layout de Etiqueta (501) não previsto na Rotina de Impressão");
    EXPECT_TRUE(saida.envios.empty());

    // The SQL writes :peso in lower case while the job defines PESO, and all three rows still
    // match, so parameter names are matched without regard to case.
    modelo(502, "SELECT l.numero_caixa, l.peso FROM kapro_pcp.lote_entrada l WHERE l.nome_terminal = 'ETQ-TESTE' "
                "AND l.peso > :peso ORDER BY l.numero_caixa",
           t);
    pedido.parametros.Add("PESO", 1.0, TipoDados::Real);
    contexto = {};
    const ResultadoLayout r = imprime(502);
    EXPECT_TRUE(r.impressa);
    EXPECT_TRUE(contexto.mensagens.empty());
    // One label per row, in the ORDER BY order: the weights 80.5 (the first box's default), 12.25
    // and 7 are all above 1.
    ASSERT_EQ(saida.envios.size(), 3u);
    EXPECT_EQ(saida.envios[0].bytes, "^XA^FD000000042001^FS^FD80.5^FS^XZ");
    EXPECT_EQ(saida.envios[1].bytes, "^XA^FD000000042002^FS^FD12.25^FS^XZ");
    EXPECT_EQ(saida.envios[2].porta, "LPT9");
    // A successful print stamps data_utilizacao on the layout row.
    EXPECT_EQ(scalar("SELECT count(*) FROM kapro_ven.layout_exp WHERE id_layout_exp = 502 AND data_utilizacao IS NOT NULL"),
              "1");
}

// modelo takes the SQL and then the 203, 300 and 600 dpi texts; 512 gives an empty 300 dpi text
// and no 600 dpi one, while 513 gives all three.
TEST_F(ImprimeLayoutTest, FalhasDoModelo) {
    gravaEtiqueta();
    const QString t = "^XA^FD<<NUMERO_CAIXA>>^FS^XZ";
    modelo(511, "   ", t);
    modelo(512, SqlEtiqueta, t, "");
    modelo(513, SqlEtiqueta, t, t, t);
    modelo(514, "SELECT l.numero_caixa FROM kapro_pcp.lote_entrada l WHERE l.numero_caixa = :NUMERO_CAIXA "
                "AND l.peso > :PESO",
           t);
    // The column value "1^XZ" lands inside ^FO rather than a ^FD data field, so it must be
    // rejected instead of being sent as printer commands.
    modelo(515, "SELECT '1^XZ' x FROM dual WHERE CAST(:NUMERO_CAIXA AS text) IS NOT NULL", "^XA^FO<<X>>,1^FDa^FS^XZ");
    const struct {
        const char* nome;
        int layout;
        const char* resolucao;
        std::function<void()> prepara;
        QString mensagem;
        QString motivo;
    } casos[] = {
        {"comando vazio", 511, "1", {}, "O campo Comando SQL do Layout Etiqueta (511) está vazio. Por favor verifique.",
         "03-"},
        {"300 dpi vazio mesmo com o de 203", 512, "2", {},
         "O campo Código ZPL 300 dpi do Layout Etiqueta (512) está vazio. Por favor verifique.", "03-"},
        {"600 dpi vazio", 512, "3", {}, "O campo Código ZPL 600 dpi do Layout Etiqueta (512) está vazio. Por favor "
                                        "verifique.", "03-"},
        {"resolução sem modelo", 513, "4", {},
         "Resolução da impressora (4) não prevista para o Layout Etiqueta (513): use 1 (203 dpi), 2 (300 dpi) ou 3 "
         "(600 dpi). Por favor verifique.", "03-"},
        {"valor que não é do tipo", 514, "1", [&] { pedido.parametros.Define("PESO", "abc", TipoDados::Real); },
         "Atenção Problemas no parâmetro PESO com valor abc e tipo de dados 6", "03-"},
        {"comando sem linhas", 514, "1", [&] { pedido.parametros.Define("PESO", 500.0, TipoDados::Real); },
         "Etiqueta não impressa, faça a pesagem novamente.Layout (514) ! Parametros: NUMERO_CAIXA = "
         "000000042001\rPESO = 500\rTotal parametros: 2", "02-"},
        {"valor que seria comando", 515, "1", {},
         "O valor \"1^XZ\" da coluna X contém caracteres de comando ZPL (^ ou ~) fora de um campo de dados do Layout "
         "Etiqueta. Por favor verifique.", "03-"},
        {"saída recusa", 513, "1", [&] { saida.falharNoEnvio = 1; },
         "Problemas ao abrir conexão com a porta LPT9 da impressora !", "04-Falha na impressão"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        contexto = {};
        saida = {};
        resolucao(c.resolucao);
        // prepara runs after saida is reset, so a falharNoEnvio it sets survives to the print; its
        // pedido changes are not undone by the rollback and carry over, which is why PESO stays
        // 500 after the "comando sem linhas" case.
        if (c.prepara) c.prepara();
        exec("SAVEPOINT caso");
        const ResultadoLayout r = imprime(c.layout);
        exec("ROLLBACK TO SAVEPOINT caso");
        EXPECT_FALSE(r.impressa);
        EXPECT_TRUE(r.devolvida);
        EXPECT_TRUE(saida.envios.empty());
        ASSERT_EQ(contexto.mensagens.size(), 1u);
        EXPECT_EQ(contexto.mensagens[0].texto, c.mensagem);
        EXPECT_EQ(contexto.mensagens[0].fonte, 20);
        // Codes "03-" and "02-" carry the message after them, while any other reason stands alone;
        // "comando vazio" expects "03-O campo Comando SQL…", and "saída recusa" expects just
        // "04-Falha na impressão".
        const QString motivo = c.motivo == "03-" || c.motivo == "02-" ? c.motivo + c.mensagem : c.motivo;
        EXPECT_EQ(contexto.devolucoes, QStringList{motivo});
    }
}

// The layout row exists with novo_layout 0, yet the direct call still throws Excecao with the "não
// localizado" message.
TEST_F(ImprimeLayoutTest, ModeloDiretoSemLayout) {
    TParametrosEtiquetaList lista;
    exec("INSERT INTO kapro_ven.layout_exp (id_layout_exp, descricao, sql, novo_layout) VALUES (521, 'x', 'SELECT 1', 0)");
    try {
        ImprimeEtiquetaZPL(lista, "LPT9", "", "", 521, saida);
        // Reached only if ImprimeEtiquetaZPL returns instead of throwing.
        ADD_FAILURE();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.message(), "Layout Etiqueta (521) não localizado. Por favor verifique.");
    }
}

TEST_F(ImprimeLayoutTest, ModeloParcialNuncaDevolve) {
    gravaEtiqueta();
    gravaEtiqueta("000000042002");
    modelo(531, "SELECT numero_caixa FROM kapro_pcp.lote_entrada WHERE nome_terminal = :MAQUINA ORDER BY 1",
           "^XA^FD<<NUMERO_CAIXA>>^FS^XZ");
    // MAQUINA is the station's parameter row, the station matched in upper case.
    exec("UPDATE kapro_pcp.lote_entrada SET nome_terminal = '901'");
    // With falharNoEnvio set to 2, the first send goes out and the second fails, leaving exactly
    // one label in envios.
    saida.falharNoEnvio = 2;
    const ResultadoLayout r = imprime(531);
    EXPECT_FALSE(r.impressa);
    EXPECT_FALSE(r.devolvida);  // the first label is on a box
    ASSERT_EQ(saida.envios.size(), 1u);
    EXPECT_EQ(contexto.mensagens.size(), 1u);

    // The same failure on a secondary layout never takes the box back either.
    saida = {};
    contexto = {};
    saida.falharNoEnvio = 1;
    // With falharNoEnvio set to 1, nothing at all is sent, yet a secondary layout still takes
    // nothing back.
    EXPECT_FALSE(imprime(531, true).devolvida);
    EXPECT_TRUE(contexto.devolucoes.isEmpty());
}

TEST_F(ImprimeLayoutTest, ModeloInativoImprime) {
    gravaEtiqueta();
    // DATA is the production date when the job does not name it.
    modelo(541, SqlEtiqueta + " AND CAST(:DATA AS timestamp) = timestamp '2026-03-07 09:30'", "^XA^FD<<PESO>>^FS^XZ",
           {}, {}, 0);
    // The last argument 0 marks the template inactive, and it prints anyway; the inactive classic
    // layout 621 below fails instead.
    EXPECT_TRUE(imprime(541).impressa);
    // tudo() joins every send, and here there is only one.
    EXPECT_EQ(saida.tudo(), "^XA^FD80.5^FS^XZ");
}

TEST_F(ImprimeLayoutTest, ClassicoEmArquivo) {
    gravaEtiqueta();
    gravaEtiqueta("000000042001", "3");  // "ISENTO"-like repeated number: two rows
    classico(601, SqlEtiqueta + " ORDER BY l.peso",
             {{1, "C", "  Caixa ", {}}, {1, "V", "NUMERO_CAIXA", {}}, {2, "V", "PESO", "FM990D000"}, {2, "C", " kg", {}}});
    pedido.parametros.Define("NUMERO_CAIXA", "../000000042001 x");
    exec("UPDATE kapro_pcp.lote_entrada SET numero_caixa = '../000000042001 x' WHERE numero_caixa = '000000042001'");
    const ResultadoLayout r = imprime(601);
    EXPECT_TRUE(r.impressa);
    ASSERT_EQ(saida.envios.size(), 1u);
    // arquivo marks a send through a work file. Its name is "etiqueta_" followed by the box
    // number, with both dots, the slash and the space each turned to "_": "../000000042001 x"
    // becomes "etiqueta____000000042001_x".
    EXPECT_TRUE(saida.envios[0].arquivo);
    // Rows follow ORDER BY l.peso, so 3 comes before 80.5. FM990D000 renders with a comma and
    // three decimals, and the leading spaces of "  Caixa " are dropped.
    EXPECT_EQ(saida.envios[0].bytes, "Caixa ../000000042001 x\r\n3,000 kg\r\nCaixa ../000000042001 x\r\n80,500 kg\r\n");
    // Named from the box number with safe characters, inside the work folder, deleted after.
    EXPECT_EQ(saida.envios[0].nomeArquivo, QDir(pasta.path()).filePath("etiqueta____000000042001_x"));
    EXPECT_TRUE(arquivosNaPasta().isEmpty());
    EXPECT_EQ(scalar("SELECT count(*) FROM kapro_ven.layout_exp WHERE id_layout_exp = 601 AND data_utilizacao IS NOT NULL"),
              "1");
}

TEST_F(ImprimeLayoutTest, ClassicoLigaOsValoresDoTrabalho) {
    // DATA_VALIDADE as a date; the company of the job's line (3 -> company 1), the job's own when
    // the line has none.
    classico(611, "SELECT CAST(:DATA_VALIDADE AS timestamp) validade, CAST(:CODIGO_EMPRESA AS numeric) empresa, "
                  "CAST(:EMPRESA_CONECTADA AS numeric) conectada, CAST(:MAQUINA AS varchar) maquina FROM dual",
             {{1, "V", "VALIDADE", "DD/MM/YYYY HH24:MI"}, {1, "C", "|", {}}, {1, "V", "EMPRESA", "FM9"},
              {1, "C", "|", {}}, {1, "V", "CONECTADA", "FM9"}, {1, "C", "|", {}}, {1, "V", "MAQUINA", {}}});
    EXPECT_TRUE(imprime(611).impressa);
    EXPECT_EQ(saida.tudo(), "27/03/2026 00:00|1|1|901\r\n");

    saida = {};
    pedido.idLinhaProducao = 424242;
    pedido.codigoEmpresa = 2;
    EXPECT_TRUE(imprime(611).impressa);
    EXPECT_EQ(saida.tudo(), "27/03/2026 00:00|2|1|901\r\n");
}

TEST_F(ImprimeLayoutTest, FalhasDoClassico) {
    gravaEtiqueta();
    // Inactive (last argument 0), which yields two messages: the inactive warning in font 20, then
    // the compose failure in font 9.
    classico(621, SqlEtiqueta, {{1, "V", "PESO", "FM990D0"}}, {}, 0);
    // An unquoted column comes back in upper case, so "peso" never matches PESO.
    classico(622, SqlEtiqueta, {{1, "V", "peso", {}}});
    classico(623, SqlEtiqueta + " AND l.peso > 1000", {{1, "V", "PESO", {}}});
    classico(624, SqlEtiqueta, {});
    // The field is limited to 4 positions, and 80,500 needs 6.
    classico(625, SqlEtiqueta, {{1, "V", "PESO", "FM9G990D000", "4"}}, {1});
    // ID_TABELA_PCP gets a value only in templates, so a classic layout that names it fails.
    classico(626, "SELECT 1 x FROM dual WHERE CAST(:ID_TABELA_PCP AS numeric) IS NULL", {{1, "V", "X", {}}});
    const QString semLinhas = "Etiqueta não impressa, faça a pesagem novamente.Layout (623) ! Parametros: "
                              "NUMERO_CAIXA = 000000042001\rTotal parametros: 1";
    const struct {
        const char* nome;
        int layout;
        QStringList mensagens;
        std::vector<int> fontes;
        QString motivo;
    } casos[] = {
        {"inativo", 621,
         {"O Layout Informado(621) encontra-se inativo! Por favor, verifique!",
          FalhaCompor + "621 - Clássico 621!\r\rOperation aborted"},
         {20, 9}, "03-" + FalhaCompor + "621 - Clássico 621!\r\rOperation aborted"},
        {"coluna em outra caixa", 622,
         {FalhaCompor + "622 - Clássico 622!\r\rA coluna \"peso\" do campo 1 do registro 1 não existe no comando SQL "
                        "do Layout (o nome deve ser escrito como a coluna, em maiúsculas quando ela não tem aspas). "
                        "Por favor verifique."},
         {9}, {}},
        {"sem linhas", 623, {semLinhas}, {20}, "02-" + semLinhas},
        {"sem campos", 624,
         {FalhaCompor + "624 - Clássico 624!\r\rO Layout (624) não gerou texto para a etiqueta (sem campos, ou campos "
                        "sem valor). Por favor verifique."},
         {9}, {}},
        {"número maior que o campo", 625,
         {FalhaCompor + "625 - Clássico 625!\r\rO valor 80,500 da coluna PESO não cabe nas 4 posições (campo 1 do "
                        "registro 1 do Layout). Por favor verifique."},
         {9}, {}},
        {"nome só dos modelos fica sem valor", 626,
         {FalhaCompor + "626 - Clássico 626!\r\rNenhum valor para o parâmetro 'ID_TABELA_PCP'"}, {9}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        contexto = {};
        exec("SAVEPOINT caso");
        const ResultadoLayout r = imprime(c.layout);
        exec("ROLLBACK TO SAVEPOINT caso");
        EXPECT_FALSE(r.impressa);
        EXPECT_TRUE(r.devolvida);
        EXPECT_TRUE(saida.envios.empty());
        QStringList textos;
        std::vector<int> fontes;
        for (const MensagemGravada& m : contexto.mensagens) {
            textos << m.texto;
            fontes.push_back(m.fonte);
        }
        EXPECT_EQ(textos, c.mensagens);
        EXPECT_EQ(fontes, c.fontes);
        // An empty motivo means the expected reason is "03-" followed by the last message.
        EXPECT_EQ(contexto.devolucoes, QStringList{c.motivo.isEmpty() ? "03-" + c.mensagens.back() : c.motivo});
        // No work file is left behind after any of these failures.
        EXPECT_TRUE(arquivosNaPasta().isEmpty());
    }
}

TEST_F(ImprimeLayoutTest, ClassicoEnvioRecusado) {
    gravaEtiqueta();
    classico(631, SqlEtiqueta, {{1, "V", "PESO", "FM990D000"}});
    // The "U" field on column H comes before the box number, and this layout is sent directly
    // rather than through a work file.
    classico(633, "SELECT '41004200' h, numero_caixa FROM kapro_pcp.lote_entrada WHERE numero_caixa = :NUMERO_CAIXA",
             {{1, "U", "H", {}}, {1, "V", "NUMERO_CAIXA", {}}});
    saida.falharNoEnvio = 1;
    // File mode: the output showed its own message.
    EXPECT_FALSE(imprime(631).impressa);
    EXPECT_TRUE(contexto.mensagens.empty());
    // In file mode, only the return reason is recorded, with no message in contexto.
    EXPECT_EQ(contexto.devolucoes, QStringList{"04-Falha na impressão"});
    EXPECT_TRUE(arquivosNaPasta().isEmpty());

    // A secondary layout that fails leaves the box with its printed primary label.
    saida = {};
    contexto = {};
    saida.falharNoEnvio = 1;
    // Even on a secondary layout the send fails, but nothing is taken back.
    EXPECT_FALSE(imprime(631, true).impressa);
    EXPECT_TRUE(contexto.devolucoes.isEmpty());

    // Direct mode reports the output's failure and takes the label back as well.
    saida = {};
    contexto = {};
    saida.falharNoEnvio = 1;
    EXPECT_FALSE(imprime(633).impressa);
    ASSERT_EQ(contexto.mensagens.size(), 1u);
    EXPECT_EQ(contexto.mensagens[0].texto, "Problemas ao abrir conexão com a porta LPT9 da impressora !");
    EXPECT_EQ(contexto.devolucoes, QStringList{"04-Falha na impressão"});

    // And when it is sent: one unbroken text, no work file.
    saida = {};
    contexto = {};
    EXPECT_TRUE(imprime(633).impressa);
    ASSERT_EQ(saida.envios.size(), 1u);
    EXPECT_FALSE(saida.envios[0].arquivo);
    // "AB" is what the "U" field produced from H, followed by the raw box number.
    EXPECT_EQ(saida.envios[0].bytes, "AB000000042001");
}

TEST_F(ImprimeLayoutTest, ClassicoZplTemOsValoresProtegidos) {
    // The box number itself contains ZPL command characters.
    gravaEtiqueta("CX^XZ~JA");
    pedido.parametros.Define("NUMERO_CAIXA", "CX^XZ~JA");
    classico(641, SqlEtiqueta, {{1, "C", "^XA^FO10,10^FD", {}}, {1, "V", "NUMERO_CAIXA", {}}, {1, "C", "^FS", {}},
                                {2, "C", "^XZ", {}}});
    classico(642, SqlEtiqueta, {{1, "C", "CAIXA ", {}}, {1, "V", "NUMERO_CAIXA", {}}});
    EXPECT_TRUE(imprime(641).impressa);
    EXPECT_TRUE(imprime(642).impressa);
    ASSERT_EQ(saida.envios.size(), 2u);
    // In ZPL text, ^FH_ is inserted before ^FD and each "^" and "~" in the value is replaced by an
    // "_" escape, so the value cannot close the field or issue a command.
    EXPECT_EQ(saida.envios[0].bytes, "^XA^FO10,10^FH_^FDCX_5EXZ_7EJA^FS\r\n^XZ\r\n");
    EXPECT_EQ(saida.envios[1].bytes, "CAIXA CX^XZ~JA\r\n") << "a text that is not ZPL goes as it is";
}

TEST_F(ImprimeLayoutTest, ArquivoDeTrabalhoNaPastaDaEstacaoEEnviadoDaMemoria) {
    gravaEtiqueta();
    classico(651, SqlEtiqueta, {{1, "C", "^XA^FD", {}}, {1, "V", "NUMERO_CAIXA", {}}, {1, "C", "^FS^XZ", {}}});
    const QString trabalho = QDir(pasta.path()).filePath("trabalho");
    pedido.pastaTrabalho = trabalho;
    // Whatever happens to the file by its name, the label sent is the one the engine wrote.
    saida.antesDoArquivo = [](const QString& nome) {
        QFile f(nome);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write("^XA^FDtrocada^FS^XZ\r\n");
    };
    EXPECT_TRUE(imprime(651).impressa);
    ASSERT_EQ(saida.envios.size(), 1u);
    // envios.bytes is what was sent and noDisco is what the file held; they differ, so the label
    // went out from memory and not from the file.
    EXPECT_EQ(saida.envios[0].bytes, "^XA^FD000000042001^FS^XZ\r\n");
    EXPECT_EQ(saida.envios[0].noDisco, "^XA^FDtrocada^FS^XZ\r\n");
    // Masking out the owner and user read/write bits must leave no permission set.
    EXPECT_EQ(saida.envios[0].permissoes & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                             QFileDevice::WriteUser),
              QFileDevice::Permissions()) << "the work file is the station user's only";
    auto modo = [](const QString& caminho) {
        struct stat st {};
        return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // The folder is created as owner-only (0700) and is empty once the label has been sent.
    EXPECT_EQ(modo(trabalho), 0700);
    EXPECT_TRUE(QDir(trabalho).entryList(QDir::Files).isEmpty());

    // A folder of the station's that others could read is narrowed; one that is a link, or
    // not a folder, is never used: the label is not printed and says why.
    ASSERT_EQ(::chmod(QFile::encodeName(trabalho).constData(), 0755), 0);
    saida = {};
    // A folder widened to 0755 is still used and is narrowed back to 0700.
    EXPECT_TRUE(imprime(651).impressa);
    EXPECT_EQ(modo(trabalho), 0700);

    const QString atalho = QDir(pasta.path()).filePath("atalho");
    ASSERT_TRUE(QFile::link(trabalho, atalho));
    const QString comum = QDir(pasta.path()).filePath("comum");
    QFile(comum).open(QIODevice::WriteOnly);
    const struct {
        const char* nome;
        QString pasta;
        QString porque;
    } casos[] = {{"link", atalho, "é um atalho (link simbólico)"}, {"not a folder", comum, "não é uma pasta"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        pedido.pastaTrabalho = c.pasta;
        saida = {};
        contexto = {};
        const ResultadoLayout r = imprime(651);
        EXPECT_FALSE(r.impressa);
        EXPECT_TRUE(saida.envios.empty());
        ASSERT_EQ(contexto.mensagens.size(), 1u);
        EXPECT_EQ(contexto.mensagens[0].texto, FalhaCompor + "651 - Clássico 651!\r\rA pasta de trabalho das etiquetas \"" +
                                                   c.pasta + "\" não pode ser usada: " + c.porque +
                                                   ". Por favor verifique.");
        // Each refused folder yields exactly one return reason.
        EXPECT_EQ(contexto.devolucoes.size(), 1);
    }
}

TEST(ArquivoTrabalho, APastaPadraoEDoUsuarioDaEstacao) {
    QTemporaryDir runtime;
    const QByteArray antes = qgetenv("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR set, the default folder is "kapro" inside it; without it, the default
    // is "kapro-<effective uid>" inside the temp path.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EQ(PastaTrabalhoPadrao(), QDir(runtime.path()).filePath("kapro"));
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(PastaTrabalhoPadrao(), QDir(QDir::tempPath()).filePath("kapro-" + QString::number(::geteuid())));
    // The variable is restored only if it held a non-empty value; a variable that was set but
    // empty stays unset.
    if (!antes.isEmpty()) qputenv("XDG_RUNTIME_DIR", antes);
    QString motivo;
    // Prepares the default folder under the runtime dir, with motivo receiving the reason on
    // failure, and afterwards the folder exists.
    EXPECT_TRUE(PreparaPastaTrabalho(QDir(runtime.path()).filePath("kapro"), &motivo)) << motivo.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(runtime.path()).filePath("kapro")).isDir());
}
