#pragma once

#include "PastaEstacao.h"
#include "support/TestDatabase.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/ui/ScriptedDialogs.h"
#include "common/Excecoes.h"
#include "station/TF_ImpressaoEtiquetasLogin.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>
#include <memory>

// The station on a fresh database, as each plant user: one connection per user (the host's
// handle), a "Data_Base" component with the host's parameters, and every test inside a
// transaction that is rolled back. The station's name is the demo station's.
class EstacaoFixture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dbName = new QString(kt::newDatabase());
        handles = new std::map<QString, kapro::db::DbHandle*>;
        qputenv("ClientName", "BALANCA-DEMO");
    }
    static void TearDownTestSuite() {
        for (auto& [user, h] : *handles) kapro::db::Session::defaultSession().disconnect(h);
        delete handles;
        delete dbName;
        qunsetenv("ClientName");
    }
    // Each test has its own station folder (port map, PORT.INI).
    void SetUp() override { pasta = std::make_unique<PastaEstacaoTeste>(); }
    void TearDown() override {
        if (db) {
            login.reset();
            exec("ROLLBACK");
            db.reset();
        }
        pasta.reset();
    }

    // Works as `user` of company `empresa` from here on.
    void como(const QString& user, int empresa = 1) {
        if (!pasta) pasta = std::make_unique<PastaEstacaoTeste>();
        auto& h = (*handles)[user];
        if (!h) h = kt::connectOperator(*dbName, empresa, user);
        db = std::make_unique<kapro::db::Database>("Data_Base");
        db->attach(h);
        db->setParams({"SERVER NAME=127.0.0.1:" + kt::pgPort() + "/" + *dbName, "USER NAME=" + user, "LANGUAGE=1"});
        exec("BEGIN");
        exec("CALL kapro.pkg_kapro__set_empresa(" + QString::number(empresa) + ")");
    }
    void exec(const QString& sql) { kt::exec(db.get(), sql); }
    // The station's show commits what it finds open (the plant's session does); the test goes on
    // in a transaction of its own, so what it changes afterwards is still rolled back.
    void continuaTransacao() {
        if (db && !db->inTransaction()) exec("BEGIN");
    }
    QString scalar(const QString& sql) { return kt::scalar(db.get(), sql); }

    // The login window shown (its show handler ran), as the library opens it.
    TF_ImpressaoEtiquetasLogin* abreLogin() {
        login.reset(Cria<TF_ImpressaoEtiquetasLogin>());
        F_ImpressaoEtiquetasLogin = login.get();
        login->show();
        QApplication::setActiveWindow(login.get());
        QApplication::processEvents();
        return login.get();
    }
    // Types the password and presses OK, as the operator does.
    void confirma(const QString& senha) {
        login->Edit2->setText(senha);
        try {
            login->B_OkClick();
        } catch (const Abort&) {
            // The refusal was shown; the handler stopped there.
        }
    }

    static inline QString* dbName = nullptr;
    static inline std::map<QString, kapro::db::DbHandle*>* handles = nullptr;
    std::unique_ptr<kapro::db::Database> db;
    std::unique_ptr<TF_ImpressaoEtiquetasLogin> login;
    std::unique_ptr<PastaEstacaoTeste> pasta;
};
