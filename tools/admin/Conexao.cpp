#include "Conexao.h"

#include "HostSession.h"
#include "common/U_KAPRO.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <libpq-fe.h>

namespace admin {

Conexao::Conexao(const QString& conninfo) {
    handle_ = host::conecta(conninfo);
    db_ = std::make_unique<kapro::db::Database>(BancoPrincipal);
    db_->attach(handle_);
}

Conexao::~Conexao() {
    db_.reset();
    kapro::db::Session::defaultSession().disconnect(handle_);
}

PGconn* Conexao::pg() const { return handle_->conn(); }

namespace {

void executa(kapro::db::Database* db, const char* comando) {
    kapro::db::Query q(db);
    q.setSql(QString::fromLatin1(comando));
    q.execSql();
}

} // namespace

Transacao::Transacao(kapro::db::Database* db) : db_(db) { executa(db_, "BEGIN"); }

Transacao::~Transacao() {
    if (!aberta_) return;
    try {
        executa(db_, "ROLLBACK");
    } catch (...) {
        // The connection is gone: nothing was committed.
    }
}

void Transacao::commit() {
    executa(db_, "COMMIT");
    aberta_ = false;
}

} // namespace admin
