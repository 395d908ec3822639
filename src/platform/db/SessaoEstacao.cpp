#include "SessaoEstacao.h"

#include "Database.h"
#include "Dialect.h"
#include "Query.h"

namespace kapro::db {

void defineEmpresaSessao(Database& db, double empresa) {
    Query q(&db);
    q.setSql(QStringList{dialect::callProcedure("KAPRO.PKG_KAPRO.SET_EMPRESA", {"empresa"})});
    q.paramByName("empresa").setAsFloat(empresa);
    q.execSql();
}

void preparaSessaoEstacao(Database& db, double empresa) {
    Query q(&db);
    q.setSql(QStringList{dialect::setRole("KAPRO_USER")});
    q.execSql();
    q.setSql(QStringList{dialect::callProcedure("KAPRO.SET_NLS_PARAMETERS")});
    q.execSql();
    defineEmpresaSessao(db, empresa);
}

} // namespace kapro::db
