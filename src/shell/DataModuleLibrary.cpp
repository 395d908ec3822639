#include "DataModuleLibrary.h"

#include "platform/db/ConnectionParams.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/env/Environment.h"
#include "platform/env/FormatSettings.h"

#include <QDir>

using kapro::db::Query;
namespace dialect = kapro::db::dialect;

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library() {
    Database1.afterConnect = [this](kapro::db::Database&) { Database1AfterConnect(); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    cxLocalizer.setActive(false);
    Database1.close();
}

void TDataModule_Library::DataModuleCreate() {
    const QString pasta = pastaTraducao.isEmpty() ? kapro::env::programFolder() : pastaTraducao;
    const QString path = QDir(pasta).filePath("traducaodevexpress.ini");
    if (!cxLocalizer.LoadFromFile(path)) return;
    cxLocalizer.setLanguageIndex(1);
    cxLocalizer.setActive(true);
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    Query q(&Database1);
    q.setSql(QStringList{dialect::callProcedure("KAPRO.PKG_KAPRO.SET_EMPRESA", {"empresa"})});
    q.paramByName("empresa").setAsFloat(codigo_empresa);
    q.execSql();
}

void TDataModule_Library::Database1AfterConnect() {
    // The role is enabled by membership: the server has no role passwords, so the
    // configured role password is neither needed nor ever sent.
    Query q(&Database1);
    q.setSql(QStringList{dialect::setRole("KAPRO_USER")});
    q.execSql();
    q.setSql(QStringList{dialect::callProcedure("KAPRO.SET_NLS_PARAMETERS")});
    q.execSql();

    bool ok = false;
    double empresa = kapro::env::textToFloat(kapro::db::params::value(Database1.params(), "DEFAULT COMPANY"), &ok);
    if (!ok) empresa = 1;
    SetEmpresa(empresa);
}
