#include "support/TestDatabase.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/ThreadSession.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <unistd.h>

using kapro::db::Database;
using kapro::db::Query;
using kapro::db::ThreadSessionScope;

namespace {

// Statements as the station's code writes them: on the component named "Data_Base", or on a
// given component.
QString valor(const QString& sql, Database* db = nullptr) {
    std::unique_ptr<Query> q(db ? new Query(db) : new Query(QString("Data_Base")));
    q->setSql(sql);
    q->open();
    return q->eof() ? QString() : q->field(0).asString();
}
void executa(const QString& sql, Database* db = nullptr) {
    std::unique_ptr<Query> q(db ? new Query(db) : new Query(QString("Data_Base")));
    q->setSql(sql);
    q->execSql();
}

// The station's "Data_Base" on an operator's connection of company 2, and a table both the
// window and a label thread write to.
class ThreadSessionTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        nome = new QString(kt::newDatabase());
        kt::execSuper(*nome, "CREATE TABLE kapro.teste_tarefa (origem text); "
                             "GRANT ALL ON kapro.teste_tarefa TO kapro_user");
    }
    static void TearDownTestSuite() { delete nome; }
    void SetUp() override {
        handle = kt::connectOperator(*nome, 2);
        db = std::make_unique<Database>("Data_Base");
        db->attach(handle);
        executa("DELETE FROM kapro.teste_tarefa", db.get());
    }
    void TearDown() override {
        db.reset(); // closes the thread connections kept for it
        kapro::db::Session::defaultSession().disconnect(handle);
    }
    // Runs f on a thread of its own and waits for it.
    template <typename F> void naTarefa(F f) { std::thread(f).join(); }

    static inline QString* nome = nullptr;
    kapro::db::DbHandle* handle = nullptr;
    std::unique_ptr<Database> db;
};

} // namespace

TEST_F(ThreadSessionTest, ThreadWritesOnItsOwnPreparedConnectionWhileTheWindowQueries) {
    const QString pidJanela = valor("SELECT pg_backend_pid()");
    executa("BEGIN");
    executa("INSERT INTO kapro.teste_tarefa VALUES ('janela')");

    std::promise<void> inseriu, janelaConsultou;
    QString pidTarefa, papel, empresa;
    std::thread tarefa([&] {
        ThreadSessionScope escopo;
        EXPECT_TRUE(escopo.ownConnection());
        pidTarefa = valor("SELECT pg_backend_pid()");
        papel = valor("SELECT current_user");
        empresa = valor("SELECT kapro.pkg_kapro__get_empresa()");
        executa("BEGIN");
        executa("INSERT INTO kapro.teste_tarefa VALUES ('tarefa')");
        inseriu.set_value();
        janelaConsultou.get_future().wait(); // the window works while this transaction is open
        EXPECT_EQ(valor("SELECT string_agg(origem, ',') FROM kapro.teste_tarefa"), "tarefa");
        executa("COMMIT");
    });
    inseriu.get_future().wait();
    EXPECT_EQ(valor("SELECT string_agg(origem, ',') FROM kapro.teste_tarefa"), "janela");
    janelaConsultou.set_value();
    tarefa.join();

    EXPECT_NE(pidTarefa, pidJanela);
    EXPECT_EQ(papel, "kapro_user");
    EXPECT_EQ(empresa, "2");
    executa("ROLLBACK");
    EXPECT_EQ(valor("SELECT string_agg(origem, ',') FROM kapro.teste_tarefa"), "tarefa");
}

TEST_F(ThreadSessionTest, AFailureOnTheThreadLeavesTheWindowsTransactionWhole) {
    executa("BEGIN");
    executa("INSERT INTO kapro.teste_tarefa VALUES ('janela')");
    naTarefa([&] {
        ThreadSessionScope escopo;
        executa("BEGIN");
        executa("INSERT INTO kapro.teste_tarefa VALUES ('tarefa')");
        EXPECT_THROW(executa("SELECT 1 / 0"), std::exception);
        // Left open and aborted: the scope undoes it when it ends.
    });
    EXPECT_EQ(valor("SELECT string_agg(origem, ',') FROM kapro.teste_tarefa"), "janela");
    executa("COMMIT");
    EXPECT_EQ(valor("SELECT string_agg(origem, ',') FROM kapro.teste_tarefa"), "janela");
}

TEST_F(ThreadSessionTest, TheNextScopeReusesTheKeptConnectionAndOutsideAScopeTheStationsIsUsed) {
    QString primeiro, segundo, fora;
    naTarefa([&] {
        {
            ThreadSessionScope escopo;
            primeiro = valor("SELECT pg_backend_pid()");
        }
        fora = valor("SELECT pg_backend_pid()");
    });
    naTarefa([&] {
        ThreadSessionScope escopo;
        segundo = valor("SELECT pg_backend_pid()");
    });
    EXPECT_EQ(primeiro, segundo);
    EXPECT_EQ(fora, valor("SELECT pg_backend_pid()"));
}

TEST_F(ThreadSessionTest, WithoutASecondConnectionTheThreadSerialisesOnTheStations) {
    // A user who may hold one connection only: the thread cannot open its own.
    const QString usuario = QString("KT_UNICA_%1").arg(getpid());
    kt::execSuper("postgres", QString("CREATE ROLE \"%1\" LOGIN NOINHERIT PASSWORD 'kapro' CONNECTION LIMIT 1; "
                                      "GRANT kapro_user TO \"%1\"").arg(usuario));
    kapro::db::DbHandle* unica = kt::connectOperator(*nome, 1, usuario);
    db.reset();
    auto estacaoPropria = std::make_unique<Database>("Data_Base");
    Database& estacao = *estacaoPropria;
    estacao.attach(unica);

    const QString pidEstacao = valor("SELECT pg_backend_pid()", &estacao);
    QString pidTarefa;
    bool propria = true;
    std::promise<void> dentro, janelaTentou;
    std::atomic<bool> janelaEsperou{false};
    testing::internal::CaptureStderr();
    std::thread tarefa([&] {
        ThreadSessionScope escopo;
        propria = escopo.ownConnection();
        executa("BEGIN");
        pidTarefa = valor("SELECT pg_backend_pid()");
        dentro.set_value();
        // The window's statement waits for the whole of this transaction.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        janelaEsperou = true;
        executa("COMMIT");
    });
    dentro.get_future().wait();
    EXPECT_EQ(valor("SELECT 1", &estacao), "1");
    EXPECT_TRUE(janelaEsperou);
    tarefa.join();
    const std::string aviso = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(propria);
    EXPECT_EQ(pidTarefa, pidEstacao);
    EXPECT_NE(aviso.find("usa a conexão da estação"), std::string::npos) << aviso;
    estacaoPropria.reset();
    kapro::db::Session::defaultSession().disconnect(unica);
    kt::execSuper("postgres", QString("DROP ROLE \"%1\"").arg(usuario));
}
