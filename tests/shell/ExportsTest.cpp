// The station library as the host sees it: linked like a plugin, reached only through its
// C exports, its exceptions crossing into the host.
#include "support/TestDatabase.h"

#include "HostSession.h"
#include "platform/db/DbError.h"
#include "platform/db/Session.h"

#include <gtest/gtest.h>

extern "C" {
// The library is reached only through these unmangled C exports, as a host would call them; the
// test passes null for DBSync's first and third arguments.
void DBSync(void*, void*, void*);
void LibExit();
const char* KaproResumoSessao();
}

TEST(Exports, DBSyncTakesOverTheHostsSession) {
    const QString db = kt::newDatabase();
    kapro::db::DbHandle* handle = kt::connectOperator(db, 1);
    // DBSync is expected to consume every session line written here.
    host::escreveLinhasSessao(handle, 2, 1);
    DBSync(nullptr, handle, nullptr);
    EXPECT_EQ(host::linhasSessaoRestantes(handle), 0);

    const QString resumo = QString::fromUtf8(KaproResumoSessao());
    EXPECT_TRUE(resumo.contains("Idioma: 2 (Spanish)")) << resumo.toStdString();
    EXPECT_TRUE(resumo.contains("Parâmetros: SERVER NAME, USER NAME, LANGUAGE, DEFAULT COMPANY")) << resumo.toStdString();
    EXPECT_TRUE(resumo.contains("Usuário: OPERADOR")) << resumo.toStdString();
    EXPECT_TRUE(resumo.contains("Empresa: 1 - ")) << resumo.toStdString();
    // Any occurrence of kapro fails the check, which covers the password given to conninfoUser
    // below and keeps parameter values out of the summary.
    EXPECT_FALSE(resumo.contains("kapro")) << "no parameter value, no password: " << resumo.toStdString();

    kapro::db::DbHandle* alheio = kapro::db::Session::named("Outra").connect(kt::conninfoUser(db, "OPERADOR", "kapro"));
    try {
        // A handle from another named session is refused with a DbError, after which the library
        // reports itself disconnected.
        DBSync(nullptr, alheio, nullptr);
        FAIL() << "no error";
    } catch (const kapro::db::DbError& e) {
        EXPECT_EQ(e.message(), "Database handle owned by a different session");
    }
    EXPECT_TRUE(QString::fromUtf8(KaproResumoSessao()).contains("Conectado: não"));

    // LibExit runs before both handles are closed by their own sessions.
    LibExit();
    kapro::db::Session::named("Outra").disconnect(alheio);
    kapro::db::Session::defaultSession().disconnect(handle);
}
