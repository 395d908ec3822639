/*
 * Checks how the database layer behaves when a station's connection is lost, either because the
 * server ends its backend or because a local TCP relay stands in for a server that goes away and
 * comes back. Each test opens a connection as OPERADOR, attaches it to a Database named
 * "Data_Base", and prepares the station session for company 2 through a second Database on the
 * same handle. Statements go through valor; perdida expects one to throw DbError. The tests expect
 * the loss to be reported, the connection to be rebuilt in place with the same role and company,
 * and an interrupted statement never to be run again.
 */
#include "support/ProxyTcp.h"
#include "support/TestDatabase.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SessaoEstacao.h"
#include "platform/db/Session.h"

#include <gtest/gtest.h>

#include <thread>

using kapro::db::Database;
using kapro::db::DbError;
using kapro::db::Query;

namespace {

// The station's connection lost under it: by the server ending its session, or by the server
// going away and coming back (a relay in front of the shared test server plays that part).
class ConexaoPerdidaTest : public testing::Test {
protected:
    // Runs once per suite: a fresh database with a table kapro_user may write, so the no-repeat
    // test can count rows. nome is heap-allocated here and freed in TearDownTestSuite.
    static void SetUpTestSuite() {
        nome = new QString(kt::newDatabase());
        kt::execSuper(*nome, "CREATE TABLE kapro.teste_conexao (n int); "
                             "GRANT ALL ON kapro.teste_conexao TO kapro_user");
    }
    static void TearDownTestSuite() { delete nome; }
    // Both Database objects share one handle. Preparing through "host" is what later makes
    // current_user read kapro_user and the company read 2, and the tests expect both to hold again
    // after a reconnect.
    void abre(const QString& conninfo) {
        handle = kapro::db::Session::defaultSession().connect(conninfo);
        db = std::make_unique<Database>("Data_Base");
        db->attach(handle);
        // The session as the host prepares it, for company 2.
        Database host("host");
        host.attach(handle);
        kapro::db::preparaSessaoEstacao(host, 2);
    }
    void TearDown() override {
        // The Database is released before its handle is disconnected, so nothing stays attached to
        // a closed handle.
        db.reset();
        if (handle) kapro::db::Session::defaultSession().disconnect(handle);
    }
    // Returns the first field of the current row as text. A failure escapes as DbError, which
    // perdida catches.
    QString valor(const QString& sql) {
        Query q(db.get());
        q.setSql(sql);
        q.open();
        return q.field(0).asString();
    }
    // The error of a statement that must fail as a lost connection.
    DbError perdida(const QString& sql) {
        try {
            valor(sql);
        } catch (const DbError& e) {
            return e;
        }
        // Records the failure but still returns an empty DbError, so the test can go on to its
        // next checks.
        ADD_FAILURE() << "the statement did not fail: " << sql.toStdString();
        return DbError("");
    }
    void terminaSessao(const QString& pid) {
        // Ends the backend from a separate superuser connection to the postgres database, so the
        // station's own connection plays no part in it.
        kt::execSuper("postgres", "SELECT pg_terminate_backend(" + pid + ")");
    }

    static inline QString* nome = nullptr;
    kapro::db::DbHandle* handle = nullptr;
    std::unique_ptr<Database> db;
};

} // namespace

TEST_F(ConexaoPerdidaTest, EndedSessionIsReportedOnceThenResetAndPreparedAgain) {
    abre(kt::conninfoUser(*nome, "OPERADOR", "kapro"));
    const QString pid = valor("SELECT pg_backend_pid()");
    terminaSessao(pid);

    const DbError e = perdida("SELECT 1");
    EXPECT_TRUE(e.connectionLost());
    EXPECT_FALSE(e.message().isEmpty());
    // The message must be a single line with no tabs, as it is shown to the operator.
    EXPECT_FALSE(e.message().contains('\n') || e.message().contains('\t')) << e.message().toStdString();

    // The next statement finds the connection re-established in place and prepared as before.
    EXPECT_NE(valor("SELECT pg_backend_pid()"), pid);
    EXPECT_EQ(valor("SELECT current_user"), "kapro_user");
    EXPECT_EQ(valor("SELECT kapro.pkg_kapro__get_empresa()"), "2");
    // The same handle pointer is still live after the reconnect, so code holding it needs nothing
    // new.
    EXPECT_TRUE(kapro::db::Session::isLiveHandle(handle));
}

TEST_F(ConexaoPerdidaTest, AStatementCutByTheLossIsNeverRepeated) {
    abre(kt::conninfoUser(*nome, "OPERADOR", "kapro"));
    const QString pid = valor("SELECT pg_backend_pid()");
    // The insert sleeps 3 s inside pg_sleep, and this thread ends its backend after 300 ms, so the
    // loss lands mid-statement.
    std::thread corta([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        terminaSessao(pid);
    });
    const DbError e = perdida("INSERT INTO kapro.teste_conexao SELECT 1 FROM pg_sleep(3) RETURNING n");
    corta.join();
    EXPECT_TRUE(e.connectionLost());
    // A count of zero shows the insert was neither committed before the cut nor run again on the
    // new connection.
    EXPECT_EQ(valor("SELECT count(*) FROM kapro.teste_conexao"), "0");
}

TEST_F(ConexaoPerdidaTest, ServerAwayAndBack) {
    // The relay forwards to the real server port, and the connection string points at the relay's
    // port, so dropping the relay looks like the server vanishing.
    kt::ProxyTcp proxy(kt::pgPort().toInt());
    abre(QString("host=127.0.0.1 port=%1 dbname=%2 user=OPERADOR password=kapro").arg(proxy.porta()).arg(*nome));
    EXPECT_EQ(valor("SELECT 1"), "1");

    proxy.derruba();
    EXPECT_TRUE(perdida("SELECT 1").connectionLost());
    // A second failure shows that no silent reconnect succeeds while the relay is down.
    EXPECT_TRUE(perdida("SELECT 1").connectionLost()) << "while the server is away every statement says so";

    proxy.restabelece();
    // After the relay is back, the next statement reconnects and the session is prepared again for
    // role and company.
    EXPECT_EQ(valor("SELECT current_user"), "kapro_user");
    EXPECT_EQ(valor("SELECT kapro.pkg_kapro__get_empresa()"), "2");
}
