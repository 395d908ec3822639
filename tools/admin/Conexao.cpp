/*
 * Opens the host connection, wraps it in a Database for the main bank, and on destruction releases
 * the Database before the handle it is attached to is disconnected.
 */
#include "Conexao.h"

#include "HostSession.h"
#include "common/U_KAPRO.h"
#include "platform/db/Database.h"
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

} // namespace admin
