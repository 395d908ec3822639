#include "Transaction.h"

#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "Session.h"
#include "ThreadSession.h"

#include <libpq-fe.h>

#include <mutex>

namespace kapro::db {

struct Transaction::Impl {
    Database* db = nullptr;
    std::unique_lock<std::recursive_mutex> trava;
    QString savepoint;  // empty: the transaction itself
    bool aberta = false;
    std::uint64_t geracao = 0; // the connection's when it began: another one holds none of its work

    void comando(const QString& sql) {
        Query q(db);
        q.setSql(sql);
        q.execSql();
    }
    // The connection still holds what this transaction began.
    bool viva() const {
        DbHandle* h = db->handleOrNull();
        return h && PQstatus(h->conn()) == CONNECTION_OK && PQtransactionStatus(h->conn()) != PQTRANS_IDLE;
    }
    void inicia(Database& banco) {
        db = &banco;
        DbHandle& h = db->handle();
        trava = std::unique_lock(h.mutex());
        if (db->inTransaction() && PQstatus(h.conn()) == CONNECTION_OK) {
            savepoint = "kapro_sp_" + QString::number(h.proximoSavepoint());
            comando("SAVEPOINT " + savepoint);
        } else {
            comando("BEGIN");
        }
        geracao = h.geracao();
        aberta = true;
    }
    // A statement may re-establish a lost connection on its own: what this transaction did went
    // with the old one, so committing on the new one would tell a rollback as a success.
    void confereMesmaConexao() {
        DbHandle* h = db->handleOrNull();
        if (h && h->geracao() == geracao && PQstatus(h->conn()) == CONNECTION_OK &&
            PQtransactionStatus(h->conn()) != PQTRANS_IDLE)
            return;
        aberta = false;
        if (trava.owns_lock()) trava.unlock();
        throw DbError("A conexão com o banco de dados caiu durante a transação").markConnectionLost();
    }
};

Transaction::Transaction(const QString& databaseName) : d(new Impl) {
    Database* db = resolveDatabase(databaseName);
    if (!db) throw DbError(QString("Banco de dados '%1' não existe").arg(databaseName));
    d->inicia(*db);
}

Transaction::Transaction(Database& db) : d(new Impl) { d->inicia(db); }

Transaction::~Transaction() {
    if (!d->aberta) return;
    try {
        rollback();
    } catch (const std::exception&) {
        // Nothing of it was committed; a nested one leaves its enclosing transaction to fail.
    }
}

void Transaction::commit() {
    if (!d->aberta) throw DbError("Transação já encerrada");
    d->confereMesmaConexao();
    // The savepoint stays until the enclosing transaction ends: no round trip to release it
    // (its name is unique on the connection, so no later savepoint is confused with it).
    if (d->savepoint.isEmpty()) d->comando("COMMIT");
    d->aberta = false;
    if (d->trava.owns_lock()) d->trava.unlock();
}

void Transaction::rollback() {
    if (!d->aberta) return;
    d->aberta = false;
    struct Solta {
        std::unique_lock<std::recursive_mutex>& t;
        ~Solta() { if (t.owns_lock()) t.unlock(); }
    } solta{d->trava};
    if (!d->viva()) return;
    d->comando(d->savepoint.isEmpty() ? QStringLiteral("ROLLBACK") : "ROLLBACK TO SAVEPOINT " + d->savepoint);
}

bool Transaction::nested() const { return !d->savepoint.isEmpty(); }

bool Transaction::open() const { return d->aberta; }

Database& Transaction::database() const { return *d->db; }

} // namespace kapro::db
