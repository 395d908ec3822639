#include "ThreadSession.h"

#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "SessaoEstacao.h"
#include "Session.h"

#include <libpq-fe.h>

#include <poll.h>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace kapro::db {

namespace {

// Components this thread's scopes put in place of the default session's, innermost last.
thread_local std::vector<std::pair<QString, Database*>> sobreposicoes;

Session& sessaoTarefas() { return Session::named("Tarefas"); }

// Prepared connections of finished scopes, ready for the next scope of the same component.
struct Ociosa {
    const Database* principal;
    DbHandle* handle;
    std::uint64_t geracao;  // of the station's connection when this one was prepared
};
std::mutex mutexOciosas;
std::vector<Ociosa> ociosas;

// Whether an idle connection can still serve: the server may have ended it while it waited (a
// restart), which the socket already tells without a round trip.
// An idle connection has nothing to read unless the server has spoken on its own: its last
// words before it closes (a restart, an ended session) or the close itself.
bool ociosaViva(DbHandle* h) {
    PGconn* c = h->conn();
    if (PQstatus(c) != CONNECTION_OK || PQtransactionStatus(c) != PQTRANS_IDLE) return false;
    pollfd p{PQsocket(c), POLLIN, 0};
    if (p.fd < 0) return false;
    return ::poll(&p, 1, 0) == 0;
}

// An idle connection prepared as the station's connection is now; those of an older
// generation (another company, the station's connection re-established since) or that the
// server ended are closed.
DbHandle* retiraOciosa(const Database* principal, std::uint64_t geracao) {
    std::vector<DbHandle*> fechar;
    DbHandle* achada = nullptr;
    {
        std::lock_guard lock(mutexOciosas);
        for (auto it = ociosas.begin(); it != ociosas.end();) {
            if (it->principal != principal || achada) {
                ++it;
                continue;
            }
            if (it->geracao == geracao && ociosaViva(it->handle))
                achada = it->handle;
            else
                fechar.push_back(it->handle);
            it = ociosas.erase(it);
        }
    }
    for (DbHandle* h : fechar) sessaoTarefas().disconnect(h);
    return achada;
}

// The station connection's own options, password included, as libpq reports them.
std::vector<std::pair<std::string, std::string>> parametrosDe(DbHandle& handle) {
    std::vector<std::pair<std::string, std::string>> out;
    std::lock_guard lock(handle.mutex());
    PQconninfoOption* opcoes = PQconninfo(handle.conn());
    if (!opcoes) throw DbError("Sem memória para ler os parâmetros da conexão");
    for (PQconninfoOption* o = opcoes; o->keyword; ++o)
        if (o->val && *o->val) out.emplace_back(o->keyword, o->val);
    PQconninfoFree(opcoes);
    return out;
}

} // namespace

struct ThreadSessionScope::Impl {
    QString nome;
    Database* principal = nullptr;
    std::uint64_t geracao = 0;
    std::unique_ptr<Database> propria;
    std::unique_lock<std::recursive_mutex> trava;
};

ThreadSessionScope::ThreadSessionScope(const QString& databaseName) : d(new Impl) {
    d->nome = databaseName;
    d->principal = Session::defaultSession().findDatabase(databaseName);
    if (!d->principal) throw DbError(QString("Banco de dados '%1' não existe").arg(databaseName));
    DbHandle& principal = d->principal->handle();
    try {
        d->geracao = principal.geracao();
        DbHandle* h = retiraOciosa(d->principal, d->geracao);
        const bool nova = !h;
        if (nova) h = sessaoTarefas().connect(parametrosDe(principal));
        d->propria = std::make_unique<Database>(databaseName, &sessaoTarefas());
        d->propria->attach(h);
        if (nova) {
            try {
                refazPreparacao(*d->principal, *d->propria);
            } catch (...) {
                d->propria.reset();
                sessaoTarefas().disconnect(h);
                throw;
            }
        }
    } catch (const std::exception& e) {
        d->propria.reset();
        std::fprintf(stderr,
                     "kapro: a tarefa não abriu uma conexão própria (%s); usa a conexão da estação, uma de cada vez\n",
                     e.what());
        d->trava = std::unique_lock(principal.mutex());
    }
    sobreposicoes.emplace_back(databaseName, &database());
}

ThreadSessionScope::~ThreadSessionScope() {
    for (auto it = sobreposicoes.rbegin(); it != sobreposicoes.rend(); ++it) {
        if (it->second != &database()) continue;
        sobreposicoes.erase(std::next(it).base());
        break;
    }
    if (!d->propria) return; // the lock on the station's connection goes with the scope
    DbHandle* h = d->propria->handleOrNull();
    d->propria.reset();
    if (!h) return;
    // A transaction the thread left open is its own failure to finish: it is undone here, so the
    // connection goes back clean.
    if (PQstatus(h->conn()) == CONNECTION_OK && PQtransactionStatus(h->conn()) != PQTRANS_IDLE) {
        PGresult* r = PQexec(h->conn(), "ROLLBACK");
        PQclear(r);
    }
    if (PQstatus(h->conn()) != CONNECTION_OK || PQtransactionStatus(h->conn()) != PQTRANS_IDLE) {
        sessaoTarefas().disconnect(h);
        return;
    }
    std::lock_guard lock(mutexOciosas);
    ociosas.push_back({d->principal, h, d->geracao});
}

bool ThreadSessionScope::ownConnection() const { return d->propria != nullptr; }

Database& ThreadSessionScope::database() const { return d->propria ? *d->propria : *d->principal; }

Database* resolveDatabase(const QString& databaseName) {
    for (auto it = sobreposicoes.rbegin(); it != sobreposicoes.rend(); ++it)
        if (it->first.compare(databaseName, Qt::CaseInsensitive) == 0) return it->second;
    return Session::defaultSession().findDatabase(databaseName);
}

void closeThreadConnections(const Database* principal) {
    std::vector<DbHandle*> fechar;
    {
        std::lock_guard lock(mutexOciosas);
        for (auto it = ociosas.begin(); it != ociosas.end();) {
            if (it->principal == principal) {
                fechar.push_back(it->handle);
                it = ociosas.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (DbHandle* h : fechar) sessaoTarefas().disconnect(h);
}

} // namespace kapro::db
