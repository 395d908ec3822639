/*
 * Sets up databases and connections on the test PostgreSQL server named by KAPRO_TEST_PGHOST and
 * KAPRO_TEST_PGPORT. Superuser statements open a libpq connection per call. newDatabase copies
 * kapro_modelo under a name unique to the process and records it, and a handler registered on its
 * first call drops every recorded database at exit. connectOperator connects through the default
 * session and prepares it as the host does.
 */
#include "TestDatabase.h"

#include "HostSession.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace kt {

namespace {

// Aborts when the variable is unset or empty.
QString required(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) {
        std::fprintf(stderr, "%s is not set: run the tests through tools/test.sh\n", name);
        std::abort();
    }
    return QString::fromLocal8Bit(v);
}

std::vector<QString>& created() {
    static std::vector<QString> names;
    return names;
}

// Errors are swallowed so one failing drop does not stop the rest; FORCE drops a database even
// while connections remain open on it.
void dropCreated() {
    for (const QString& db : created()) {
        try {
            execSuper("postgres", "DROP DATABASE IF EXISTS " + db + " WITH (FORCE)");
        } catch (...) {
        }
    }
}

} // namespace

QString pgHost() { return required("KAPRO_TEST_PGHOST"); }
QString pgPort() { return required("KAPRO_TEST_PGPORT"); }

QString conninfoSuper(const QString& db) {
    return QString("host=%1 port=%2 dbname=%3 user=postgres").arg(pgHost(), pgPort(), db);
}

QString conninfoUser(const QString& db, const QString& user, const QString& password) {
    return QString("host=127.0.0.1 port=%1 dbname=%2 user=%3 password=%4").arg(pgPort(), db, user, password);
}

// The connection is closed before any error is thrown; both command and row results count as
// success.
void execSuper(const QString& db, const QString& sql) {
    PGconn* c = PQconnectdb(conninfoSuper(db).toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        const QString m = QString::fromUtf8(PQerrorMessage(c));
        PQfinish(c);
        throw kapro::db::DbError(m);
    }
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const QString m = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    PQfinish(c);
    if (!ok) throw kapro::db::DbError(m);
}

void exec(kapro::db::Database* db, const QString& sql) {
    kapro::db::Query q(db);
    q.setSql(sql);
    q.execSql();
}

QString scalar(kapro::db::Database* db, const QString& sql) {
    kapro::db::Query q(db);
    q.setSql(sql);
    q.open();
    return q.eof() ? QString() : q.field(0).asString();
}

QString newDatabase() {
    static int counter = 0;
    static std::once_flag once;
    // The list must outlive the exit handler that reads it.
    std::call_once(once, [] {
        // Building the list before registering the handler means it is destroyed after the handler
        // runs.
        created();
        std::atexit(dropCreated);
    });
    // For process 4242 the second database is kt_4242_2.
    const QString name = QString("kt_%1_%2").arg(getpid()).arg(++counter);
    execSuper("postgres", "CREATE DATABASE " + name + " TEMPLATE kapro_modelo");
    // Recorded only after creation succeeded, so the handler never drops a name it did not create.
    created().push_back(name);
    return name;
}

kapro::db::DbHandle* connectOperator(const QString& db, int empresa, const QString& user) {
    kapro::db::DbHandle* h = kapro::db::Session::defaultSession().connect(conninfoUser(db, user, "kapro"));
    host::preparaSessao(h, empresa);
    return h;
}

} // namespace kt
