/*
 * Tests Biblioteca::DBSync, which turns the "*BDE*" rows of kapro.kapro_session into Database1's
 * parameters in n_value order, sets the active language, deletes the rows it used and attaches the
 * suite's handle. It rejects a handle from another session and keeps the earlier parameters when
 * the read fails. The tests also check VerificaDataHoraServidor's three-hour clock tolerance using
 * FixedClock. The library is loaded once for the whole suite.
 */
#include "support/DbFixture.h"

#include "shell/Biblioteca.h"
#include "shell/DataModuleLibrary.h"
#include "common/U_KAPRO.h"
#include "platform/db/ConnectionParams.h"
#include "platform/db/DbError.h"
#include "platform/env/Clock.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QDialog>

using kapro::db::DbError;

namespace {

// Set `at` before each call. The clock is installed with setClock and removed with
// setClock(nullptr) at the end of the test.
class FixedClock : public kapro::env::Clock {
public:
    QDateTime at;
    QDateTime now() const override { return at; }
};

// The library loaded as in a host; the suite's connection plays the host's handle. The
// test's own component is named apart so "Data_Base" is the data module's.
class DBSyncTest : public DbFixture {
protected:
    // Loads after the fixture's suite setup and unloads before its teardown.
    static void SetUpTestSuite() {
        DbFixture::SetUpTestSuite();
        Biblioteca::CarregaBiblioteca();
    }
    static void TearDownTestSuite() {
        Biblioteca::LibExit();
        DbFixture::TearDownTestSuite();
    }
    QString databaseComponentName() const override { return "teste"; }
    kapro::db::Database& Database1() { return DataModule_Library->Database1; }
    void sessionRows(const QString& values) {
        exec("INSERT INTO kapro.kapro_session (name, c_value, n_value) VALUES " + values);
    }
};

} // namespace

TEST_F(DBSyncTest, TakesOverTheSessionRowsInOrderAndDeletesThem) {
    // Ordered by n_value: SERVER NAME (1), USER NAME (2), DEFAULT COMPANY (3), LANGUAGE (4). The
    // "*BDE*" markers, including the inner one, are removed. OUTRO has no prefix, so it is ignored
    // and left in the table.
    sessionRows("('*BDE*USER NAME', 'OPERADOR', 2), ('*BDE*SERVER NAME', 'db1:5432/kapro', 1), "
                "('*BDE*LANGUAGE', '3', 4), ('*BDE*DEFAULT*BDE* COMPANY', '1', 3), ('OUTRO', 'x', 5)");
    // The old DESIGN entry must disappear, which shows the list is replaced rather than added to.
    Database1().params() = QStringList{"DESIGN=antigo"};
    Biblioteca::DBSync(nullptr, handle, nullptr);

    EXPECT_TRUE(Database1().attached());
    EXPECT_EQ(Database1().params(), (QStringList{"SERVER NAME=db1:5432/kapro", "USER NAME=OPERADOR",
                                                 "DEFAULT COMPANY=1", "LANGUAGE=3"}));
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.ActiveLanguage, 3);
    EXPECT_EQ(scalar("SELECT string_agg(name, ',') FROM kapro.kapro_session"), "OUTRO");
}

TEST_F(DBSyncTest, LanguageFallsBackToPortuguese) {
    // Cases are no row, non-numeric, fractional and out-of-range values, and each falls back to 1.
    // Each DBSync deletes its row, so every pass sees only its own.
    for (const char* texto : {"", "'x'", "'2.5'", "'9'"}) {
        const QString idioma = texto;
        if (!idioma.isEmpty()) sessionRows("('*BDE*LANGUAGE', " + idioma + ", 1)");
        // Setting 2 first makes the fallback to 1 visible.
        DataModule_Library->siLangDispatcher_Main.ActiveLanguage = 2;
        Biblioteca::DBSync(nullptr, handle, nullptr);
        EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.ActiveLanguage, 1) << idioma.toStdString();
    }
    // No rows at all: an empty list, and the borrowed connection still serves queries.
    Biblioteca::DBSync(nullptr, handle, nullptr);
    EXPECT_TRUE(Database1().params().isEmpty());
    kapro::db::Query q("Data_Base");
    q.setSql("SELECT 1 AS um");
    q.open();
    EXPECT_EQ(q.fieldByName("um").asInteger(), 1);
}

TEST_F(DBSyncTest, HandleOfAnotherSessionLeavesTheModuleUnconnected) {
    Biblioteca::DBSync(nullptr, handle, nullptr);
    // A connection from the session "Outra" is closed again at the end.
    kapro::db::DbHandle* alheio =
        kapro::db::Session::named("Outra").connect(kt::conninfoUser(*dbName, "OPERADOR", "kapro"));
    try {
        Biblioteca::DBSync(nullptr, alheio, nullptr);
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "Database handle owned by a different session");
    }
    EXPECT_FALSE(Database1().connected());
    kapro::db::Session::named("Outra").disconnect(alheio);
}

TEST_F(DBSyncTest, FailingReadKeepsTheParametersAndTheHandle) {
    // The first sync uses up LANGUAGE=2. After RESET ROLE the second read throws, and Database1
    // keeps LANGUAGE=2 and stays attached.
    sessionRows("('*BDE*LANGUAGE', '2', 1)");
    Biblioteca::DBSync(nullptr, handle, nullptr);
    sessionRows("('*BDE*LANGUAGE', '3', 1)");
    exec("RESET ROLE"); // without its role the user may not read the rows
    EXPECT_THROW(Biblioteca::DBSync(nullptr, handle, nullptr), DbError);
    EXPECT_EQ(Database1().params(), QStringList{"LANGUAGE=2"});
    EXPECT_TRUE(Database1().attached());
}

// Inside the test's transaction the server's clock stands still, so the boundary is exact.
TEST_F(DBSyncTest, ClockCheckBeforeTheLogin) {
    Biblioteca::DBSync(nullptr, handle, nullptr);
    const QDateTime servidor = DataHoraServidor();
    FixedClock relogio;
    kapro::env::setClock(&relogio);
    // A difference of ±3 h passes, including the boundary itself; one second beyond fails.
    const qint64 tresHoras = 3 * 3600;
    struct {
        qint64 localMenosServidor;
        bool abre;
    } cases[] = {
        {-tresHoras, true}, {tresHoras, true}, {0, true}, {-tresHoras - 1, false}, {tresHoras + 1, false},
    };
    for (const auto& c : cases) {
        kapro::ui::ScriptedDialogs dialogos;
        // Local time is the server time plus the offset.
        relogio.at = servidor.addSecs(c.localMenosServidor);
        QPointer<QDialog> login = new QDialog;
        EXPECT_EQ(Biblioteca::VerificaDataHoraServidor(login, true), c.abre) << c.localMenosServidor;
        EXPECT_TRUE(login.isNull()) << "the login window is freed in both cases";
        ASSERT_EQ(dialogos.shown.size(), 1u);
        if (c.abre) {
            // When the check passes, the login window is recorded as shown; when it fails, a
            // message box with a single OK button is shown instead.
            EXPECT_EQ(dialogos.shown[0].kind, "janela");
        } else {
            EXPECT_EQ(dialogos.shown[0].kind, "caixa");
            EXPECT_EQ(dialogos.shown[0].text, "Data/hora do servidor é muito diferente do computador local.");
            EXPECT_EQ(dialogos.shown[0].buttons, QStringList{"OK"});
        }
    }

    // Modeless: shown at once, never checked, even with a clock far off.
    kapro::ui::ScriptedDialogs dialogos;
    // Two days off would fail the check, but the modeless path skips it.
    relogio.at = servidor.addDays(2);
    auto* login = new QDialog;
    EXPECT_TRUE(Biblioteca::VerificaDataHoraServidor(login, false));
    EXPECT_TRUE(login->isVisible());
    EXPECT_TRUE(dialogos.shown.empty());
    login->hide();
    // Removes the test clock.
    kapro::env::setClock(nullptr);
}
