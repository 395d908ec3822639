/*
 * Tests ThreadSessionScope and Transaction on a station connection of company 2. Inside a scope on
 * another thread, statements on "Data_Base" run on a connection of their own, prepared with the
 * same role and company, kept after the scope ends and reused by the next one. When the role may
 * hold only one connection, a scope falls back to the station's connection, waits for whole
 * transactions in either direction, and warns on stderr. Transactions nest as savepoints. A
 * transaction whose connection was lost never commits.
 */
#include "support/TestDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/SessaoEstacao.h"
#include "platform/db/ThreadSession.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <future>
#include <optional>
#include <thread>
#include <unistd.h>

using kapro::db::Database;
using kapro::db::Query;
using kapro::db::ThreadSessionScope;
using kapro::db::Transaction;

namespace {

// Statements as the station's code writes them: on the component named "Data_Base", or on a
// given component.
QString valor(const QString& sql, Database* db = nullptr) {
    // With no Database given, the query names the component "Data_Base". Inside a scope that gives
    // the thread's connection, as the differing pids show, and outside one it gives the station's.
    // No rows gives an empty string.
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
        // The suite database and its table persist across tests, so SetUp empties the table rather
        // than relying on a rollback.
        nome = new QString(kt::newDatabase());
        kt::execSuper(*nome, "CREATE TABLE kapro.teste_tarefa (origem text); "
                             "GRANT ALL ON kapro.teste_tarefa TO kapro_user");
    }
    static void TearDownTestSuite() { delete nome; }
    void SetUp() override {
        // The station connection is made for company 2, which later checks read back through
        // pkg_kapro__get_empresa.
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

    // inseriu releases the window once the thread's row is in. janelaConsultou holds the thread's
    // transaction open until the window has looked.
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
    // The window sees only its own uncommitted row, and the thread sees only its own, so the two
    // run on separate connections and transactions.
    EXPECT_EQ(valor("SELECT string_agg(origem, ',') FROM kapro.teste_tarefa"), "janela");
    janelaConsultou.set_value();
    tarefa.join();

    EXPECT_NE(pidTarefa, pidJanela);
    EXPECT_EQ(papel, "kapro_user");
    EXPECT_EQ(empresa, "2");
    executa("ROLLBACK");
    // After the window rolls back and the thread commits, only the thread's row is left.
    EXPECT_EQ(valor("SELECT string_agg(origem, ',') FROM kapro.teste_tarefa"), "tarefa");
}

TEST_F(ThreadSessionTest, AFailureOnTheThreadLeavesTheWindowsTransactionWhole) {
    executa("BEGIN");
    executa("INSERT INTO kapro.teste_tarefa VALUES ('janela')");
    naTarefa([&] {
        ThreadSessionScope escopo;
        executa("BEGIN");
        executa("INSERT INTO kapro.teste_tarefa VALUES ('tarefa')");
        // The thread's transaction is now aborted. The window's row must stay untouched and still
        // commit.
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
    // The same pid in two scopes on different threads shows the kept connection is reused. Outside
    // a scope the thread used the station's.
    EXPECT_EQ(primeiro, segundo);
    EXPECT_EQ(fora, valor("SELECT pg_backend_pid()"));
}

TEST_F(ThreadSessionTest, WithoutASecondConnectionTheThreadSerialisesOnTheStations) {
    // A user who may hold one connection only: the thread cannot open its own.
    const QString usuario = QString("KT_UNICA_%1").arg(getpid());
    // CONNECTION LIMIT 1 makes a second connection for this role fail, which forces the scope onto
    // the station's connection.
    kt::execSuper("postgres", QString("CREATE ROLE \"%1\" LOGIN NOINHERIT PASSWORD 'kapro' CONNECTION LIMIT 1; "
                                      "GRANT kapro_user TO \"%1\"").arg(usuario));
    kapro::db::DbHandle* unica = kt::connectOperator(*nome, 1, usuario);
    // Drops the fixture's "Data_Base" so that only estacao answers to the name.
    db.reset();
    auto estacaoPropria = std::make_unique<Database>("Data_Base");
    Database& estacao = *estacaoPropria;
    estacao.attach(unica);

    const QString pidEstacao = valor("SELECT pg_backend_pid()", &estacao);
    QString pidTarefa;
    bool propria = true;
    std::promise<void> dentro, janelaTentou;
    std::atomic<bool> janelaEsperou{false};
    // Captures stderr to find the warning the fallback writes.
    testing::internal::CaptureStderr();
    std::thread tarefa([&] {
        ThreadSessionScope escopo;
        propria = escopo.ownConnection();
        executa("BEGIN");
        pidTarefa = valor("SELECT pg_backend_pid()");
        dentro.set_value();
        // The window's statement waits for the whole of this transaction.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Set just before COMMIT. If the window's SELECT returns with this true, it waited for the
        // whole thread transaction.
        janelaEsperou = true;
        executa("COMMIT");
    });
    dentro.get_future().wait();
    EXPECT_EQ(valor("SELECT 1", &estacao), "1");
    EXPECT_TRUE(janelaEsperou);
    tarefa.join();
    const std::string aviso = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(propria);
    // With no connection of its own, the thread ran on the station's backend.
    EXPECT_EQ(pidTarefa, pidEstacao);
    EXPECT_NE(aviso.find("usa a conexão da estação"), std::string::npos) << aviso;
    estacaoPropria.reset();
    kapro::db::Session::defaultSession().disconnect(unica);
    kt::execSuper("postgres", QString("DROP ROLE \"%1\"").arg(usuario));
}

TEST_F(ThreadSessionTest, OnTheStationsOnlyConnectionAJobWaitsForTheWholeOfTheWindowsTransaction) {
    const QString usuario = QString("KT_UNICA_JANELA_%1").arg(getpid());
    kt::execSuper("postgres", QString("CREATE ROLE \"%1\" LOGIN NOINHERIT PASSWORD 'kapro' CONNECTION LIMIT 1; "
                                      "GRANT kapro_user TO \"%1\"").arg(usuario));
    kapro::db::DbHandle* unica = kt::connectOperator(*nome, 1, usuario);
    db.reset();
    auto estacao = std::make_unique<Database>("Data_Base");
    estacao->attach(unica);

    testing::internal::CaptureStderr();
    // Held in an optional so the window's transaction can end at a chosen point. reset() undoes
    // it.
    std::optional<Transaction> janela(std::in_place, *estacao);
    executa("INSERT INTO kapro.teste_tarefa VALUES ('janela')", estacao.get());
    std::atomic<bool> comecou{false}, terminou{false};
    std::thread tarefa([&] {
        comecou = true;
        ThreadSessionScope escopo;
        Transaction t;
        executa("INSERT INTO kapro.teste_tarefa VALUES ('tarefa')");
        t.commit();
        terminou = true;
    });
    while (!comecou) std::this_thread::yield();
    // The job stays out while the window's transaction is open (a job let in would commit the
    // window's half-done work with its own, or have its label undone with the window's).
    QDeadlineTimer prazo(500);
    while (!terminou && !prazo.hasExpired()) QThread::msleep(10);
    EXPECT_FALSE(terminou);
    EXPECT_EQ(valor("SELECT string_agg(origem, ',') FROM kapro.teste_tarefa", estacao.get()), "janela");
    janela.reset();  // undone
    tarefa.join();
    // The fallback warning is captured only to keep it off the test output.
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(valor("SELECT string_agg(origem, ',') FROM kapro.teste_tarefa", estacao.get()), "tarefa");
    estacao.reset();
    kapro::db::Session::defaultSession().disconnect(unica);
    kt::execSuper("postgres", QString("DROP ROLE \"%1\"").arg(usuario));
}

TEST_F(ThreadSessionTest, ATransactionInsideAnotherIsASavepointThatGoesBackAlone) {
    // The outermost Transaction is not nested. Each inner one on the same Database is a savepoint.
    Transaction fora(*db);
    EXPECT_FALSE(fora.nested());
    executa("INSERT INTO kapro.teste_tarefa VALUES ('fora')", db.get());
    {
        Transaction desfeita(*db);
        EXPECT_TRUE(desfeita.nested());
        executa("INSERT INTO kapro.teste_tarefa VALUES ('desfeita')", db.get());
        // A failure inside it spoils only the savepoint.
        EXPECT_THROW(executa("SELECT 1 / 0", db.get()), std::exception);
    }
    {
        Transaction mantida(*db);
        executa("INSERT INTO kapro.teste_tarefa VALUES ('mantida')", db.get());
        {
            Transaction dentro(*db);
            executa("INSERT INTO kapro.teste_tarefa VALUES ('dentro')", db.get());
            dentro.commit();
        }
        mantida.commit();
    }
    {
        // Kept inside, then undone with its enclosing one.
        Transaction externa(*db);
        Transaction interna(*db);
        executa("INSERT INTO kapro.teste_tarefa VALUES ('interna')", db.get());
        interna.commit();
        // Rolling back externa also undoes interna, although interna committed. The result is
        // therefore "dentro,fora,mantida".
        externa.rollback();
    }
    fora.commit();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(valor("SELECT string_agg(origem, ',' ORDER BY origem) FROM kapro.teste_tarefa", db.get()), "dentro,fora,mantida");
    {
        Transaction semCommit(*db);
        executa("INSERT INTO kapro.teste_tarefa VALUES ('perdida')", db.get());
    }
    EXPECT_EQ(valor("SELECT count(*) FROM kapro.teste_tarefa WHERE origem = 'perdida'", db.get()), "0");
}

TEST_F(ThreadSessionTest, ATransactionWhoseConnectionWasLostNeverCommits) {
    Transaction t(*db);
    executa("INSERT INTO kapro.teste_tarefa VALUES ('perdida')", db.get());
    const QString pid = valor("SELECT pg_backend_pid()", db.get());
    kt::execSuper("postgres", "SELECT pg_terminate_backend(" + pid + ")");
    // A caller that goes on after a failed statement: the next one re-establishes the connection.
    EXPECT_THROW(executa("SELECT 1", db.get()), std::exception);
    // The statement after the failure runs on a new backend, but the transaction t began on the
    // old one.
    EXPECT_NO_THROW(executa("SELECT 1", db.get()));
    try {
        // The commit must fail as a lost connection, since the insert died with the old backend.
        // Afterwards t is no longer open.
        t.commit();
        ADD_FAILURE() << "a commit on another connection was told as a success";
    } catch (const kapro::db::DbError& e) {
        EXPECT_TRUE(e.connectionLost());
    }
    EXPECT_FALSE(t.open());
    EXPECT_EQ(valor("SELECT count(*) FROM kapro.teste_tarefa WHERE origem = 'perdida'", db.get()), "0");
}

TEST_F(ThreadSessionTest, AKeptConnectionFollowsTheSessionsCompany) {
    QString antes, depois;
    naTarefa([&] {
        ThreadSessionScope escopo;
        antes = valor("SELECT kapro.pkg_kapro__get_empresa()");
    });
    // Changes the station session's company to 1. The next scope's kept connection must follow it.
    kapro::db::defineEmpresaSessao(*db, 1);
    naTarefa([&] {
        ThreadSessionScope escopo;
        depois = valor("SELECT kapro.pkg_kapro__get_empresa()");
    });
    EXPECT_EQ(antes, "2");
    EXPECT_EQ(depois, "1");
}

TEST_F(ThreadSessionTest, AKeptConnectionTheServerEndedIsNotUsed) {
    QString pid;
    naTarefa([&] {
        ThreadSessionScope escopo;
        pid = valor("SELECT pg_backend_pid()");
    });
    // The server restarts, say: the idle connection is ended while the station waits.
    kt::execSuper("postgres", "SELECT pg_terminate_backend(" + pid + ")");
    QDeadlineTimer prazo(10000);
    // Waits up to 10 s for the ended backend to leave pg_stat_activity, so the next scope meets a
    // connection that is already dead.
    while (!prazo.hasExpired() && valor("SELECT count(*) FROM pg_stat_activity WHERE pid = " + pid, db.get()) != "0")
        QThread::msleep(20);
    QString novo;
    naTarefa([&] {
        ThreadSessionScope escopo;
        EXPECT_NO_THROW(novo = valor("SELECT pg_backend_pid()"));
    });
    EXPECT_FALSE(novo.isEmpty());
    // The scope notices the dead kept connection and gives a new backend without raising.
    EXPECT_NE(novo, pid);
}
