/*
 * Runs the statements that prepare a station's database session, each through its own Query, and
 * records on the connection's handle what was done so it can be redone. The role with the session
 * formats comes first, then the company. refazPreparacao replays what another handle recorded.
 * Restorers are function pointers in a process-wide list guarded by a mutex.
 */
#include "SessaoEstacao.h"

#include "Database.h"
#include "Dialect.h"
#include "Query.h"
#include "Session.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace kapro::db {

namespace {

void definePapel(Database& db) {
    Query q(&db);
    q.setSql(QStringList{dialect::setRole("KAPRO_USER")});
    q.execSql();
    q.setSql(QStringList{dialect::callProcedure("KAPRO.SET_NLS_PARAMETERS")});
    q.execSql();
}

void defineEmpresa(Database& db, double empresa) {
    Query q(&db);
    q.setSql(QStringList{dialect::callProcedure("KAPRO.PKG_KAPRO.SET_EMPRESA", {"empresa"})});
    q.paramByName("empresa").setAsFloat(empresa);
    q.execSql();
}

void aplica(Database& db, const DbHandle::Preparacao& p) {
    if (p.papelEstacao) definePapel(db);
    if (p.temEmpresa) defineEmpresa(db, p.empresa);
    // The preparation is recorded only after every step succeeded; a failing step raises and
    // leaves the previously recorded one.
    db.handle().lembraPreparacao(p);
}

} // namespace

void defineEmpresaSessao(Database& db, double empresa) {
    defineEmpresa(db, empresa);
    // Only the company part of the recorded preparation changes; the role flag stays as it was.
    DbHandle::Preparacao p = db.handle().preparacao();
    p.temEmpresa = true;
    p.empresa = empresa;
    db.handle().lembraPreparacao(p);
}

void preparaSessaoEstacao(Database& db, double empresa) {
    aplica(db, {true, true, empresa});
}

void refazPreparacao(Database& origem, Database& destino) {
    aplica(destino, origem.handle().preparacao());
}

namespace {
std::mutex mutexRestauradores;
std::vector<RestauradorSessao> restauradores;
} // namespace

void registraRestauradorSessao(RestauradorSessao restaurador) {
    std::lock_guard lock(mutexRestauradores);
    // Registering the same function twice keeps one entry, so each restorer runs once per
    // reconnection.
    if (std::find(restauradores.begin(), restauradores.end(), restaurador) == restauradores.end())
        restauradores.push_back(restaurador);
}

void restauraEstadoSessao(Database& db) {
    std::vector<RestauradorSessao> todos;
    {
        std::lock_guard lock(mutexRestauradores);
        // The list is copied under the lock and run outside it, so a restorer may register
        // restorers without deadlocking.
        todos = restauradores;
    }
    for (RestauradorSessao r : todos) r(db);
}

} // namespace kapro::db
