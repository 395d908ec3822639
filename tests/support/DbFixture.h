#pragma once

#include "TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <gtest/gtest.h>

#include <memory>

// A suite on a fresh database as OPERADOR, with a "Data_Base" component attached to that
// connection. Each test runs inside a transaction that is rolled back.
class DbFixture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dbName = new QString(kt::newDatabase());
        handle = kt::connectOperator(*dbName);
    }
    static void TearDownTestSuite() {
        kapro::db::Session::defaultSession().disconnect(handle);
        handle = nullptr;
        delete dbName;
    }
    void SetUp() override {
        db = std::make_unique<kapro::db::Database>(databaseComponentName());
        db->attach(handle);
        exec("BEGIN");
    }
    void TearDown() override {
        exec("ROLLBACK");
        db.reset();
    }
    virtual QString databaseComponentName() const { return "Data_Base"; }

    void exec(const QString& sql) { kt::exec(db.get(), sql); }
    QString scalar(const QString& sql) { return kt::scalar(db.get(), sql); }

    static inline QString* dbName = nullptr;
    static inline kapro::db::DbHandle* handle = nullptr;
    std::unique_ptr<kapro::db::Database> db;
};
