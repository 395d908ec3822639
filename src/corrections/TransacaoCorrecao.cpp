/*
 * Opens a transaction, or a savepoint when one is already open, on construction; confirma releases
 * it, and the destructor rolls back when confirma did not finish.
 */
#include "TransacaoCorrecao.h"

#include "common/U_KAPRO.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/ThreadSession.h"

namespace {

void comando(const QString& sql) {
    kapro::db::Query q(BancoPrincipal);
    q.setSql(sql);
    q.execSql();
}

} // namespace

TransacaoCorrecao::TransacaoCorrecao(const QString& nome) : nome_(nome) {
    const kapro::db::Database* db = kapro::db::resolveDatabase(BancoPrincipal);
    // Nested only when the connection already has an open transaction.
    aninhada_ = db && db->inTransaction();
    comando(aninhada_ ? "SAVEPOINT " + nome_ : QStringLiteral("BEGIN"));
    aberta_ = true;
}

TransacaoCorrecao::~TransacaoCorrecao() {
    if (!aberta_) return;
    try {
        const kapro::db::Database* db = kapro::db::resolveDatabase(BancoPrincipal);
        // A connection that is gone has undone it already.
        if (db && db->inTransaction()) comando(aninhada_ ? "ROLLBACK TO SAVEPOINT " + nome_ : QStringLiteral("ROLLBACK"));
    } catch (const std::exception&) {
    }
}

void TransacaoCorrecao::confirma() {
    comando(aninhada_ ? "RELEASE SAVEPOINT " + nome_ : QStringLiteral("COMMIT"));
    // Cleared after the command, so a failing commit still leaves the rollback to the destructor.
    aberta_ = false;
}
