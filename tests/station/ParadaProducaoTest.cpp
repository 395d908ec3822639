/*
 * Tests the production stop window and the paradas helpers against the database fixture. SetUp
 * names the terminal through the ClientName environment variable, creates the window and replaces
 * encerraAplicacao with a counter; TearDown undoes these in reverse order. Each test queues its
 * stop-window answer through naJanela before gerenciarParada or ativaParadaProducao shows the
 * window. Outcomes are then read from this station's rows in controle_parada_producao.
 */
#include "support/DbFixture.h"

#include "platform/env/Clock.h"
#include "platform/ui/ScriptedDialogs.h"
#include "station/ParadasProducao.h"
#include "station/TF_ControleParadaProducao.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// A clock held at a fixed time that the test moves forward by hand, so chronometer text can be
// predicted.
class RelogioFalso : public kapro::env::Clock {
public:
    QDateTime agora = QDateTime(QDate(2026, 12, 15), QTime(8, 0));
    QDateTime now() const override { return agora; }
};

// The stop control of a station of its own (PARADA-TESTE) on line 1, as OPERADOR, with the stop
// window driven by the test instead of an operator.
class ParadaProducaoTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        qputenv("ClientName", "PARADA-TESTE");
        janela.reset(Cria<TF_ControleParadaProducao>());
        // Logoff then only increments encerrou instead of ending the test process.
        TF_ControleParadaProducao::encerraAplicacao = [this] { ++encerrou; };
    }
    void TearDown() override {
        // The window is destroyed before the hook is cleared and the terminal name unset, so it
        // never runs without them.
        janela.reset();
        TF_ControleParadaProducao::encerraAplicacao = nullptr;
        qunsetenv("ClientName");
        DbFixture::TearDown();
    }
    // A label of this terminal on order 1001 of line 1, of the current production day.
    void produziuHoje() {
        kapro::db::Query q(db.get());
        q.setSql("INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, "
                 "sequencial_produto, id_tabela_pcp, id_linha_producao, nome_terminal, producao) VALUES (90001, "
                 "'P90001', :dia, 1, 1001, 1, 'PARADA-TESTE', 1)");
        // Uses the current production day of company 1, so this label counts as today's production
        // for the stop checks.
        q.paramByName("dia").setAsDateTime(QDateTime(paradas::diaProducaoAtual(1), QTime(0, 0)));
        q.execSql();
    }
    QString paradas(const QString& colunas = "count(*)") {
        return scalar("SELECT " + colunas + " FROM kapro_pcp.controle_parada_producao WHERE estacao_trabalho = "
                      "'PARADA-TESTE'");
    }
    // Answers the next stop window with `age` while it is on screen.
    void naJanela(std::function<void(TF_ControleParadaProducao*)> age) {
        dialogos.answer(kapro::ui::ScriptedDialogs::showing(
            [age](QDialog* d) { age(static_cast<TF_ControleParadaProducao*>(d)); }));
    }
    // Emits itemClicked directly, so the window reacts as if that row had been clicked.
    static void escolhe(QListWidget* grade, int linha) { emit grade->itemClicked(grade->item(linha)); }

    kapro::ui::ScriptedDialogs dialogos;
    std::unique_ptr<TF_ControleParadaProducao> janela;
    int encerrou = 0;
};

} // namespace

TEST_F(ParadaProducaoTest, IdleTimeComesFromTheCompanyParameter) {
    const struct {
        const char* valor;
        int ms;
    } casos[] = {{"NULL", 30000}, {"0", 30000}, {"5", 300000}};
    for (const auto& c : casos) {
        exec(QString("UPDATE kapro_pcp.parametros SET tempo_ocioso_ctrl_paradas = %1 WHERE codigo_empresa = 1")
                 .arg(c.valor));
        EXPECT_EQ(paradas::intervaloOciosoMs(1), c.ms) << c.valor;
    }
}

TEST_F(ParadaProducaoTest, AManualStopNeedsAnActiveOrder) {
    // With no label produced, there is no active order and the manual stop is refused without
    // writing a row.
    janela->gerenciarParada(TPrograma::SaidaProducao, 1);
    janela->ativaParadaProducao();
    ASSERT_EQ(dialogos.shown.size(), 1u);
    EXPECT_EQ(dialogos.lastText(), QString("ATENÇÃO! Não existe Ordem de Produção Ativa.")) << dialogos.lastText().toStdString();
    EXPECT_EQ(paradas(), "0");
}

TEST_F(ParadaProducaoTest, AStopIsClosedOnlyWithCategoryAndReason) {
    produziuHoje();
    janela->gerenciarParada(TPrograma::SaidaProducao, 1);
    QStringList vistas;
    naJanela([&](TF_ControleParadaProducao* j) {
        EXPECT_EQ(j->lblOperador->text(), "OPERADOR");
        EXPECT_EQ(j->lblLinhaProducao->text(), "Desossa Bovina");
        EXPECT_EQ(j->grdCategoria->count(), 4);
        escolhe(j->grdCategoria, 1); // Intervalo
        escolhe(j->grdMotivo, 0);    // Almoço
        // A category chosen after the reason clears the reason: closing is refused.
        escolhe(j->grdCategoria, 2); // Limpeza
        j->btnVoltar->click();
        EXPECT_TRUE(j->isVisible());
        vistas << dialogos.lastText();
        escolhe(j->grdMotivo, 0); // Higienização da Linha
        j->btnVoltar->click();
        EXPECT_FALSE(j->isVisible());
    });
    janela->setIdTabelaPCP(1001);
    janela->ativaParadaProducao();
    EXPECT_EQ(vistas, QStringList{"ATENÇÃO! É obrigatório informar o motivo da parada!"});
    // One closed row records order, line, operator, origin and the reason chosen last.
    EXPECT_EQ(paradas("string_agg(id_tabela_pcp || '/' || id_linha_producao || '/' || operador || '/' || "
                      "origem_parada || '/' || id_categoria_parada_motivo || '/' || (data_hora_final IS NOT NULL), ',')"),
              "1001/1/OPERADOR/1/31/true");
    // Closing the stop also clears the window's current stop.
    EXPECT_FALSE(janela->parada.has_value());
}

TEST_F(ParadaProducaoTest, AnIdleStopBeginsWhenTheInactivityDidAndUsesTheProductionDay) {
    // Without an order chosen, the labels of the production day count (by the company's start
    // hour, so a night shift's labels before it belong to the previous day).
    exec("UPDATE kapro_pcp.parametros SET hora_inicio_dia = time '05:00', tempo_ocioso_ctrl_paradas = 2 "
         "WHERE codigo_empresa = 1");
    produziuHoje();
    janela->gerenciarParada(TPrograma::SaidaProducao, 1);
    // A parameter of 2 minutes gives a 120000 ms idle timer.
    EXPECT_EQ(janela->TimerOcioso->interval(), 120000);
    naJanela([](TF_ControleParadaProducao* j) {
        escolhe(j->grdCategoria, 0);
        escolhe(j->grdMotivo, 0);
        j->btnVoltar->click();
    });
    // A timer tick opens an idle stop; its start time sits about 120 s before the server's current
    // time, when the inactivity began.
    janela->TimerOciosoTimer();
    const qint64 segundos =
        scalar("SELECT extract(epoch FROM kapro.data_hora_servidor() - data_hora_inicio) FROM "
               "kapro_pcp.controle_parada_producao WHERE estacao_trabalho = 'PARADA-TESTE'")
            .toDouble();
    EXPECT_NEAR(segundos, 120, 3);

    const QDate hoje = QDate::currentDate();
    // Moving the label to yesterday shows that ordemAtiva only finds it when given yesterday's
    // date.
    exec("UPDATE kapro_pcp.lote_entrada SET data_producao = date_trunc('day', localtimestamp) - interval '1 day' "
         "WHERE id_lote_entrada = 90001");
    EXPECT_TRUE(paradas::ordemAtiva("PARADA-TESTE", 1, 0, hoje.addDays(-1)).has_value());
    EXPECT_FALSE(paradas::ordemAtiva("PARADA-TESTE", 1, 0, hoje).has_value());
}

TEST_F(ParadaProducaoTest, AnOpenStopIsResumedAtStartAndNeverDoubled) {
    // An open stop started an hour ago by SUPERVISOR, as if the last run ended during a stop.
    exec("INSERT INTO kapro_pcp.controle_parada_producao (id_controle_parada_producao, id_linha_producao, "
         "id_tabela_pcp, estacao_trabalho, data_hora_inicio, operador, origem_parada) VALUES (777, 1, 1001, "
         "'PARADA-TESTE', localtimestamp(0) - interval '1 hour', 'SUPERVISOR', 1)");
    RelogioFalso relogio;
    kapro::env::setClock(&relogio);
    QString aoAbrir, depois;
    int sentencas = 0;
    naJanela([&](TF_ControleParadaProducao* j) {
        aoAbrir = j->lblCronometro->text();
        const qint64 antes = handle->statementCount();
        // Moving the fake clock forward 65 s makes one tick change the text from 01:00:0x to
        // 01:01:xx.
        relogio.agora = relogio.agora.addSecs(65);
        j->cronoTimerTimer();
        depois = j->lblCronometro->text();
        sentencas = int(handle->statementCount() - antes);
        EXPECT_EQ(j->lblOperador->text(), "OPERADOR");
        escolhe(j->grdCategoria, 0);
        escolhe(j->grdMotivo, 0);
        j->btnVoltar->click();
    });
    janela->gerenciarParada(TPrograma::SaidaProducao, 1);
    // Restores the real clock before anything else reads the time.
    kapro::env::setClock(nullptr);
    EXPECT_TRUE(aoAbrir.startsWith("01:00:0")) << aoAbrir.toStdString();
    EXPECT_TRUE(depois.startsWith("01:01:")) << depois.toStdString();
    EXPECT_EQ(sentencas, 0) << "the chronometer counts here, not on the server";
    // The stop is resumed, not duplicated: still a single row 777, now with the current operator.
    EXPECT_EQ(paradas("count(*) || '/' || max(id_controle_parada_producao) || '/' || max(operador)"), "1/777/OPERADOR");

    // The database keeps one open stop per station whatever writes it.
    exec("INSERT INTO kapro_pcp.controle_parada_producao (id_controle_parada_producao, estacao_trabalho, "
         "data_hora_inicio, origem_parada) VALUES (778, 'PARADA-TESTE', localtimestamp, 1)");
    EXPECT_THROW(exec("INSERT INTO kapro_pcp.controle_parada_producao (id_controle_parada_producao, "
                      "estacao_trabalho, data_hora_inicio, origem_parada) VALUES (779, 'PARADA-TESTE', "
                      "localtimestamp, 1)"),
                 std::exception);
}

TEST_F(ParadaProducaoTest, AFailedWriteKeepsTheWindowAndLogoffEndsOnlyThisHost) {
    produziuHoje();
    janela->gerenciarParada(TPrograma::SaidaProducao, 1);
    QStringList vistas;
    naJanela([&](TF_ControleParadaProducao* j) {
        escolhe(j->grdCategoria, 0);
        escolhe(j->grdMotivo, 0);
        // Someone else ended the stop meanwhile: the write fails and the choice stays on screen.
        exec("UPDATE kapro_pcp.controle_parada_producao SET data_hora_final = localtimestamp, "
             "id_categoria_parada_motivo = 41 WHERE estacao_trabalho = 'PARADA-TESTE'");
        j->btnVoltar->click();
        EXPECT_TRUE(j->isVisible());
        vistas << dialogos.lastText();
        // The selected reason stays set after the failed write, so the operator can retry.
        EXPECT_NE(j->vUltimoMotivoParadaSelecioado, 0);
        // The row is reopened so the logoff below runs against an open stop again.
        exec("UPDATE kapro_pcp.controle_parada_producao SET data_hora_final = NULL, "
             "id_categoria_parada_motivo = NULL WHERE estacao_trabalho = 'PARADA-TESTE'");
        // The Yes answer is for the logoff confirmation, which closes the window and calls
        // encerraAplicacao exactly once.
        dialogos.answer(kapro::ui::mrYes);
        j->btnLogoff->click();
        EXPECT_FALSE(j->isVisible());
    });
    janela->setIdTabelaPCP(1001);
    janela->ativaParadaProducao();
    EXPECT_EQ(vistas, QStringList{"Erro ao gravar o motivo da parada!"});
    EXPECT_EQ(encerrou, 1);
    EXPECT_EQ(dialogos.lastText(), "Confirma o Logoff da Aplicação?");
    EXPECT_EQ(paradas("count(*) || '/' || bool_and(data_hora_final IS NULL)"), "1/true")
        << "the stop stays open for the next start";
}
