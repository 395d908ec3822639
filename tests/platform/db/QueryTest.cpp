/*
 * Tests Query on the fixture's connection: named ":x" parameters bound as values, typed setters
 * and getters, server errors raised as DbError with message and SQLSTATE, row iteration and round
 * trips, closing, and stored statements. DbFixture supplies db, handle, exec and scalar, and runs
 * each test inside a transaction. Tests that break that transaction restart it with ROLLBACK and
 * BEGIN.
 */
#include "support/DbFixture.h"

#include "platform/db/DbError.h"

using kapro::db::DbError;
using kapro::db::Query;

using QueryTest = DbFixture;

TEST_F(QueryTest, HostileTextStaysData) {
    // The text holds a quote, a statement separator, a comment, colon names, a double colon, a
    // double quote and dollar quotes. It must be stored and read back unchanged, and config_kapro
    // must keep its single row.
    const QString hostile = "x'); DELETE FROM kapro.config_kapro; -- :nao ::tambem \"q\" $$";
    Query q(db.get());
    q.setSql(QStringList{"INSERT INTO KAPRO.CLAUSULA_IN ( CHAVE , CARACTER )", "VALUES ( :CHAVE , :DADOS )"});
    // Parameter names match regardless of case: ":CHAVE" in the SQL is set as "chave".
    q.paramByName("chave").setAsInteger(5);
    q.paramByName("dados").setAsString(hostile);
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);

    q.setSql("SELECT caracter FROM kapro.clausula_in WHERE chave = :chave AND caracter = :dados");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName("CARACTER").asString(), hostile);
    EXPECT_EQ(scalar("SELECT count(*) FROM kapro.config_kapro"), "1");
}

TEST_F(QueryTest, TypedValuesRoundTrip) {
    Query q(db.get());
    q.setSql("SELECT :i + 1 AS i, :r AS r, :d AS d, :n AS n, CAST(:t AS text) AS t, 2.500 AS fixo");
    q.paramByName("i").setAsInteger(41);
    // 0.1 comes back equal as a float and prints as "0.1". Dates print as dd/MM/yyyy HH:mm:ss, and
    // a cleared parameter reads as null with empty text.
    q.paramByName("r").setAsFloat(0.1);
    const QDateTime when(QDate(2026, 12, 15), QTime(6, 30, 5));
    q.paramByName("d").setAsDateTime(when);
    q.paramByName("n").clear();
    q.paramByName("t").setAsString("ção");
    q.open();
    EXPECT_EQ(q.fieldByName("i").asInteger(), 42);
    EXPECT_DOUBLE_EQ(q.fieldByName("r").asFloat(), 0.1);
    EXPECT_EQ(q.fieldByName("R").asString(), "0.1");
    EXPECT_EQ(q.fieldByName("d").asDateTime(), when);
    EXPECT_EQ(q.fieldByName("d").asString(), "15/12/2026 06:30:05");
    EXPECT_TRUE(q.fieldByName("n").isNull());
    EXPECT_EQ(q.fieldByName("n").asString(), "");
    EXPECT_EQ(q.fieldByName("t").asString(), "ção");
    // The numeric 2.500 prints without trailing zeros, and asInteger rounds it to 3.
    EXPECT_EQ(q.fieldByName("fixo").asString(), "2.5");
    EXPECT_EQ(q.fieldByName("fixo").asInteger(), 3);
}

TEST_F(QueryTest, TextComparedWithNumberIsConvertedByTheServer) {
    Query q(db.get());
    // The parameter named "1" is sent as text against a numeric column, and the server converts
    // it.
    q.setSql("SELECT razao_social FROM kapro_fis.empresa WHERE codigo_empresa = :1");
    q.paramByName("1").setAsString("1");
    q.open();
    EXPECT_FALSE(q.eof());
}

TEST_F(QueryTest, ParameterValuesSurviveAChangeOfText) {
    Query q(db.get());
    q.setSql("SELECT CAST(:a AS text) AS a");
    q.paramByName("A").setAsString("kept");
    // Setting new text keeps the values of parameters whose names stay, so "kept" survives and
    // only b is new.
    q.setSql("SELECT CAST(:a AS text) || CAST(:b AS text) AS a");
    q.paramByName("b").setAsString("!");
    q.open();
    EXPECT_EQ(q.fieldByName("a").asString(), "kept!");
}

TEST_F(QueryTest, FailuresRaiseWithTheServersMessage) {
    Query q(db.get());
    q.setSql("SELECT * FROM kapro.tabela_que_nao_existe");
    try {
        q.open();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("tabela_que_nao_existe")) << e.what();
        EXPECT_EQ(e.sqlState(), "42P01");
    }
    // The failed statement aborts the transaction, so it is rolled back and reopened before the
    // next statements.
    exec("ROLLBACK");
    exec("BEGIN");

    q.setSql("SELECT CAST(:sem_valor AS text)");
    // A parameter with no value fails at open, and an unknown parameter name fails at once.
    EXPECT_THROW(q.open(), DbError);
    EXPECT_THROW(q.paramByName("outro"), DbError);

    q.setSql("SELECT 1 AS um WHERE false");
    q.open();
    EXPECT_TRUE(q.eof());
    // With no rows, a field reads as null, asString throws, and an unknown field name throws.
    EXPECT_TRUE(q.fieldByName("um").isNull());
    EXPECT_THROW(q.fieldByName("um").asString(), DbError);
    EXPECT_THROW(q.fieldByName("dois"), DbError);
}

TEST_F(QueryTest, RowsAndStatementCount) {
    const auto before = handle->statementCount();
    Query q(db.get());
    q.setSql("SELECT g AS n FROM generate_series(1, 3) g");
    q.open();
    QStringList seen;
    for (; !q.eof(); q.next()) seen << q.fieldByName("n").asString();
    EXPECT_EQ(seen, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(q.recordCount(), 3);
    // Opening and reading all three rows costs one statement, so next() walks rows already
    // fetched.
    EXPECT_EQ(handle->statementCount(), before + 1);
}

TEST_F(QueryTest, ClosingTheDatabaseClosesItsQueriesAndKeepsTheBorrowedConnection) {
    Query q(db.get());
    q.setSql("SELECT 1");
    q.open();
    // Closing deactivates the query but keeps the connection, so the same handle can be attached
    // again and used.
    db->close();
    EXPECT_FALSE(q.active());
    db->attach(handle);
    EXPECT_EQ(scalar("SELECT 2"), "2");
}

// A stored statement may only be one read-only query. Each case runs once with no transaction and
// once inside a caller's transaction that already holds row 78.
TEST_F(QueryTest, AStoredStatementRunsAloneAndReadOnlyInOneFlight) {
    const QString escrita = "INSERT INTO kapro.clausula_in (chave, numero) VALUES (77, 1)";
    struct Caso {
        const char* nome;
        QString sql;
        bool aceito;
    } casos[] = {
        {"a query", "SELECT 7 AS n", true},
        {"a query with its parameter", "SELECT CAST(:v AS int) AS n", true},
        {"a second statement after the query", "SELECT 7 AS n; " + escrita, false},
        {"a write", escrita + " RETURNING chave", false},
        {"a write inside a query", "WITH x AS (" + escrita + " RETURNING chave) SELECT chave AS n FROM x", false},
    };
    // Starts outside any transaction for the "alone" pass. The BEGIN at the end restores what the
    // fixture expects.
    exec("ROLLBACK");
    for (const bool naTransacao : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (naTransacao ? ", inside the caller's transaction" : ", alone"));
            if (naTransacao) {
                exec("BEGIN");
                exec("INSERT INTO kapro.clausula_in (chave, numero) VALUES (78, 1)");
            }
            const auto antes = handle->statementCount();
            Query q(db.get());
            q.setSql(c.sql);
            q.setStoredStatement(true);
            // Only the parameter case has ":v", so findParam keeps the other cases from throwing
            // on paramByName.
            if (q.findParam("v")) q.paramByName("v").setAsInteger(7);
            bool aceito = true;
            try {
                q.open();
                EXPECT_EQ(q.fieldByName("n").asInteger(), 7);
                EXPECT_EQ(handle->statementCount(), antes + 1) << "one flight";
            } catch (const DbError&) {
                aceito = false;
            }
            EXPECT_EQ(aceito, c.aceito);
            // Row 77 is never written, whether the statement was refused or not.
            EXPECT_EQ(scalar("SELECT count(*) FROM kapro.clausula_in WHERE chave = 77"), "0");
            if (naTransacao) {
                // The caller's transaction goes on as it was: its work kept, writable.
                EXPECT_EQ(scalar("SELECT count(*) FROM kapro.clausula_in WHERE chave = 78"), "1");
                EXPECT_NO_THROW(exec("INSERT INTO kapro.clausula_in (chave, numero) VALUES (79, 1)"));
                exec("ROLLBACK");
            } else {
                EXPECT_FALSE(db->inTransaction());
            }
        }
    }
    // Reopens the transaction the fixture rolls back after the test.
    exec("BEGIN");
}
