/*
 * Implements the database component: its parameter list, an optional alias whose parameters it
 * inherits, and a connection handle. The handle is either its own (open, closed by close) or
 * borrowed from the same session (attach, only dropped). The component registers with its session
 * for its whole lifetime. Queries register with it so that close and detach can close them before
 * the handle goes.
 */
#include "Database.h"

#include "ConnectionParams.h"
#include "DbError.h"
#include "Query.h"
#include "Session.h"
#include "ThreadSession.h"

#include <libpq-fe.h>

#include <algorithm>

namespace kapro::db {

Database::Database(const QString& databaseName, Session* session)
    : databaseName_(databaseName), session_(session ? session : &Session::defaultSession()) {
    session_->registerDatabase(this);
}

Database::~Database() {
    close();
    std::lock_guard lock(queriesMutex_);
    // close already ran, so remaining queries are only told to forget this component before it
    // unregisters from the session.
    for (Query* q : queries_) q->forgetDatabase();
    session_->unregisterDatabase(this);
}

QStringList Database::effectiveParams() const {
    if (aliasName_.isEmpty()) return params_;
    const Database* alias = session_->findDatabase(aliasName_);
    // A missing alias, or one naming this component itself, starts from nothing. Own lines then
    // override by name: alias "PASSWORD=x" plus own "PASSWORD=y" gives y.
    QStringList out = alias && alias != this ? alias->params() : QStringList();
    for (const QString& line : params_) {
        const int eq = line.indexOf('=');
        params::setValue(out, eq < 0 ? line : line.left(eq), eq < 0 ? QString() : line.mid(eq + 1));
    }
    return out;
}

void Database::open() {
    if (connected()) return;
    // If connect throws, handle_ and ownsHandle_ stay unchanged and afterConnect does not run.
    handle_ = session_->connect(params::toLibpq(effectiveParams()));
    ownsHandle_ = true;
    if (afterConnect) afterConnect(*this);
}

void Database::close() {
    // Queries and thread connections are closed even when there is no handle.
    closeQueries();
    closeThreadConnections(this);
    if (!handle_) return;
    if (ownsHandle_) session_->disconnect(handle_);
    handle_ = nullptr;
    ownsHandle_ = false;
}

void Database::attach(DbHandle* handle) {
    close();
    // close() ran first, so a refused handle leaves the component unconnected.
    if (!handle || !session_->owns(handle)) throw DbError("Database handle owned by a different session");
    handle_ = handle;
    ownsHandle_ = false;
}

void Database::detach() {
    // Does nothing for a connection of its own; only a borrowed handle is dropped.
    if (attached()) {
        closeQueries();
        closeThreadConnections(this);
        handle_ = nullptr;
    }
}

DbHandle& Database::handle() const {
    if (!handle_) throw DbError(QString("Banco de dados '%1' não está conectado").arg(databaseName_));
    return *handle_;
}

bool Database::inTransaction() const {
    if (!handle_) return false;
    const PGTransactionStatusType status = PQtransactionStatus(handle_->conn());
    // A failed transaction (INERROR) still counts, because it is still open until it is ended.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

void Database::commit() {
    Query q(this);
    q.setSql("COMMIT");
    q.execSql();
}

void Database::registerQuery(Query* q) {
    std::lock_guard lock(queriesMutex_);
    if (std::find(queries_.begin(), queries_.end(), q) == queries_.end()) queries_.push_back(q);
}

void Database::unregisterQuery(Query* q) {
    std::lock_guard lock(queriesMutex_);
    queries_.erase(std::remove(queries_.begin(), queries_.end(), q), queries_.end());
}

void Database::closeQueries() {
    std::vector<Query*> abertas;
    {
        std::lock_guard lock(queriesMutex_);
        // Copied under the lock so that each query's close runs without holding the mutex that
        // registerQuery and unregisterQuery take.
        abertas = queries_;
    }
    for (Query* q : abertas) q->close();
}

} // namespace kapro::db
