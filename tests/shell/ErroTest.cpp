/*
 * Exercises TF_Erro, the window that turns an exception into an operator message, on a database
 * fixture. Translate picks a path from the exception. Ordinary errors show an "erro" dialog, with
 * operator wording in Memo1 and the raw text kept in sMensagemTecnica. A lost connection is worded
 * without any query, and a text carrying CTB_ONLINE takes the accounting path through the
 * inconsistency window. ScriptedDialogs records each dialog shown and can answer it, and triggers
 * added once per suite log each statement on the accounting tables into public.passos.
 */
#include "support/DbFixture.h"

#include "shell/AplicacaoBiblioteca.h"
#include "common/Excecoes.h"
#include "shell/TF_Erro.h"
#include "shell/TF_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/DbError.h"
#include "platform/ui/ImpressoraRelatorio.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

class ErroTest : public DbFixture {
protected:
    // The base setup runs first, so dbName names the suite's database before the triggers are
    // created in it as superuser.
    static void SetUpTestSuite() {
        DbFixture::SetUpTestSuite();
        // Statement-level triggers log every step of the accounting path, rows or not.
        kt::execSuper(*dbName, R"(
            CREATE TABLE public.passos (passo text);
            GRANT ALL ON public.passos TO PUBLIC;
            CREATE FUNCTION public.registra_passo() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$
            BEGIN INSERT INTO public.passos VALUES (TG_TABLE_NAME || ' ' || TG_OP); RETURN NULL; END $$;
            CREATE TRIGGER passo AFTER INSERT OR DELETE ON kapro_fis.inconsistencia_contabilizacao_dados
                FOR EACH STATEMENT EXECUTE FUNCTION public.registra_passo();
            CREATE TRIGGER passo AFTER DELETE ON kapro_fis.inconsistencia_contabil_pendente
                FOR EACH STATEMENT EXECUTE FUNCTION public.registra_passo();)");
    }
    void SetUp() override {
        DbFixture::SetUp();
        // A new error window for every test, released by the unique_ptr when the fixture is
        // destroyed.
        erro.reset(Cria<TF_Erro>());
    }
    // Registers one inconsistency for company 1 at a fixed time, with document NF 123; key and
    // description are pasted into the statement text.
    void registra(const QString& chave, const QString& descricao) {
        exec("CALL kapro_fis.pkg_inconsistencia_contabil__registra_inconsistencia(1, '2026-12-14 10:00', '" + chave +
             "', 'NF', '123', '" + descricao + "')");
    }
    std::unique_ptr<TF_Erro> erro;
};

} // namespace

TEST_F(ErroTest, ShowsTheOperatorsWordingAndKeepsTheRawText) {
    kapro::ui::ScriptedDialogs dialogos;
    const QString bruto = "duplicate key value violates unique constraint \"pk_lote_entrada\"";
    // The test only needs the operator wording to differ from the raw text, whatever that wording
    // is.
    const QString traduzido = TF_Erro::MensagemOperador(bruto);
    EXPECT_NE(traduzido, bruto);

    // 23505 is passed as the error code beside the message.
    erro->Translate(kapro::db::DbError(bruto, "23505"));
    ASSERT_EQ(dialogos.shown.size(), 1u);
    EXPECT_EQ(dialogos.shown[0].kind, "erro");
    EXPECT_EQ(erro->Memo1->toPlainText(), traduzido);
    EXPECT_EQ(erro->sMensagemTecnica, bruto);

    erro->Copiarinformaestcnicas1Click();
    // The copied text puts the shown message first and the raw one second, each under its own
    // header, with a blank line between them.
    EXPECT_EQ(kapro::ui::textoCopiado(), "****** Mensagem Exibida ******\n" + traduzido +
                                             "\n\n****** Mensagem Técnica ******\n" + bruto);
}

TEST_F(ErroTest, WithoutTheTranslationTheRawTextIsShown) {
    kapro::ui::ScriptedDialogs dialogos;
    // Once detached, the handle cannot be asked for a wording, so the raw text must be shown; it
    // is reattached before the checks so the fixture keeps its connection.
    db->detach(); // no database to ask
    erro->Translate(Excecao("Falha ao gravar\ra etiqueta"));
    db->attach(handle);
    ASSERT_EQ(dialogos.shown.size(), 1u);
    // The carriage return in the message comes out as a newline in Memo1.
    EXPECT_EQ(erro->Memo1->toPlainText(), "Falha ao gravar\na etiqueta");
}

TEST_F(ErroTest, ALostConnectionIsToldInTheStationsWordsWithoutAskingTheDatabase) {
    kapro::ui::ScriptedDialogs dialogos;
    const QString bruto = "server closed the connection unexpectedly";
    kapro::db::DbError perdida(bruto);
    perdida.markConnectionLost();
    // Counting statements on the handle before and after proves that Translate sent no query for a
    // lost connection.
    const qint64 antes = handle->statementCount();
    erro->Translate(perdida);
    EXPECT_EQ(handle->statementCount(), antes);
    ASSERT_EQ(dialogos.shown.size(), 1u);
    EXPECT_TRUE(erro->Memo1->toPlainText().startsWith("Conexão com o banco de dados perdida."));
    EXPECT_EQ(erro->sMensagemTecnica, bruto);
}

TEST_F(ErroTest, EscapingExceptionsReachTheErrorWindowButSilentAbortsDoNot) {
    kapro::ui::ScriptedDialogs dialogos;
    // Routes exceptions that escape a Qt slot to the error window; the empty handler at the end
    // removes it so later tests are not affected.
    instalaTratadorExcecao([this](const std::exception& e) { erro->Translate(e); });
    QPushButton falha, aborta;
    QObject::connect(&falha, &QPushButton::clicked, [] { throw Excecao("Falhou no clique"); });
    QObject::connect(&aborta, &QPushButton::clicked, [] { throw Abort(); });
    // Abort is clicked first and must leave no dialog, so the one dialog after the second click
    // belongs to the Excecao.
    QTest::mouseClick(&aborta, Qt::LeftButton);
    EXPECT_TRUE(dialogos.shown.empty());
    QTest::mouseClick(&falha, Qt::LeftButton);
    ASSERT_EQ(dialogos.shown.size(), 1u);
    EXPECT_EQ(erro->sMensagemTecnica, "Falhou no clique");
    instalaTratadorExcecao({});
}

TEST_F(ErroTest, AccountingErrorsListTheInconsistencies) {
    registra("CH-1", "Conta contábil não encontrada");
    registra("CH-2", "Centro de custo inativo");
    kapro::ui::ScriptedDialogs dialogos;
    QStringList vistas;
    // The callback reads the inconsistency window while it is open and closes it with OK.
    dialogos.answer([&](QDialog* d) {
        auto* janela = static_cast<TF_ProcessarContabilizacaoInconsistencia*>(d);
        vistas << janela->lblTotal->text() << janela->windowTitle() << janela->sEmpresaContabil;
        return int(kapro::ui::mrOk);
    });
    // Set beforehand so that its survival shows the accounting path does not overwrite
    // sMensagemTecnica.
    erro->sMensagemTecnica = "anterior";
    erro->Translate(kapro::db::DbError("ORA-20001: erro na integração CTB_ONLINE do lote 55"));
    EXPECT_EQ(vistas, (QStringList{"Total:2", "Inconsistências Contábeis", "FRIGORÍFICO VALE DO TAQUARI LTDA"}));
    EXPECT_EQ(erro->sMensagemTecnica, "anterior") << "the raw text of an accounting error is not kept";
    // After the window closes, no row is left in inconsistencia_contabilizacao.
    EXPECT_EQ(scalar("SELECT count(*) FROM kapro_fis.inconsistencia_contabilizacao"), "0");
}

TEST_F(ErroTest, AccountingErrorWithoutInconsistenciesShowsNothingButRunsBothBlocks) {
    // Empties the trigger log so only this Translate's statements are counted.
    exec("DELETE FROM public.passos");
    kapro::ui::ScriptedDialogs dialogos;
    erro->Translate(Excecao("CTB_ONLINE"));
    EXPECT_TRUE(dialogos.shown.empty());
    // string_agg sorts the entries by text, so the expected list gives how many statements ran on
    // each table, not their order: two deletes on the pending table, one delete and one insert on
    // the data table.
    EXPECT_EQ(scalar("SELECT string_agg(passo, ', ' ORDER BY passo) FROM public.passos"),
              "inconsistencia_contabil_pendente DELETE, inconsistencia_contabil_pendente DELETE, "
              "inconsistencia_contabilizacao_dados DELETE, inconsistencia_contabilizacao_dados INSERT");
}

TEST_F(ErroTest, TheReportPrints) {
    // 70 entries, keyed CH-0 to CH-69, are enough to need more than one printed page.
    for (int i = 0; i < 70; ++i) registra(QString("CH-%1").arg(i), "Erro de integração número " + QString::number(i));
    // Moves the registered entries into the table the window's query reads.
    exec("CALL kapro_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> janela(Cria<TF_ProcessarContabilizacaoInconsistencia>());
    janela->Q_Inconsistencia.open();
    // The total label is filled by atualizaGrade after the query is opened, not by opening it.
    janela->atualizaGrade();
    EXPECT_EQ(janela->lblTotal->text(), "Total:70");
    const RelatorioInconsistencias r = janela->Relatorio();
    EXPECT_EQ(r.pplbEmpresa, "FRIGORÍFICO VALE DO TAQUARI LTDA");
    EXPECT_TRUE(r.pplbPeriodo.contains(" a "));
    ASSERT_EQ(r.linhas.size(), 70);
    EXPECT_EQ(r.linhas[0].descricao, "Erro de integração número 0");

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath("inconsistencias.pdf");
    // Sends the print to this PDF file; the empty call after printing restores normal output.
    kapro::ui::defineSaidaPdf(pdf);
    janela->B_ImprimeClick();
    kapro::ui::defineSaidaPdf({});
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_TRUE(conteudo.startsWith("%PDF"));
    // Counting "/Type /Page" only when a newline, carriage return or space follows keeps the
    // "/Type /Pages" tree node out of the count.
    EXPECT_GE(conteudo.count("/Type /Page\n") + conteudo.count("/Type /Page\r") + conteudo.count("/Type /Page "), 2)
        << "70 inconsistencies take more than one page";
}
