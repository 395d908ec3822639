/*
 * Checks that TDataModule_Library prepares a database session by itself when Database1 is opened
 * with a parameter list, and that it loads a translation file from the folder held in its static
 * pastaTraducao. Each test builds a fresh data module, so the session steps and the file are read
 * anew every time. The suite shares one database, created before the first test. The fixture's
 * TearDown clears pastaTraducao, so a folder set by one test never reaches the next.
 */
#include "support/TestDatabase.h"

#include "shell/DataModuleLibrary.h"
#include "common/Excecoes.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kapro::db::Query;

namespace {

class DataModuleTest : public testing::Test {
protected:
    // One database per suite, made before any test and released after the last; params and every
    // test below point at it.
    static void SetUpTestSuite() { dbName = new QString(kt::newDatabase()); }
    static void TearDownTestSuite() { delete dbName; }
    // Resets the static folder after every test, since the translation test points it at a
    // temporary directory that is deleted when that test ends.
    void TearDown() override { TDataModule_Library::pastaTraducao.clear(); }

    // Builds the list handed to setParams. For user OPERADOR and company "2" it holds five
    // entries. For a null company the DEFAULT COMPANY entry is left out, which is not the same as
    // passing "abc".
    QStringList params(const QString& user, const QString& company) const {
        QStringList p{"SERVER NAME=127.0.0.1:" + kt::pgPort() + "/" + *dbName, "USER NAME=" + user, "PASSWORD=kapro",
                      "LANGUAGE=1"};
        if (!company.isNull()) p << "DEFAULT COMPANY=" + company;
        return p;
    }
    // Opens the query and reads the first column of its current row as text, so it suits only
    // single-value statements.
    static QString one(kapro::db::Database& db, const QString& sql) {
        Query q(&db);
        q.setSql(sql);
        q.open();
        return q.field(0).asString();
    }
    static inline QString* dbName = nullptr;
};

} // namespace

TEST_F(DataModuleTest, ConnectingByItselfPreparesTheSession) {
    struct {
        QString company;
        QString expected;
    } cases[] = {{"2", "2"}, {"abc", "1"}, {QString(), "1"}};
    for (const auto& c : cases) {
        TDataModule_Library dm;
        dm.Database1.setParams(params("OPERADOR", c.company));
        dm.Database1.open();
        EXPECT_TRUE(dm.Database1.connected());
        // current_user differs from session_user: the login stays OPERADOR while statements run as
        // kapro_user.
        EXPECT_EQ(one(dm.Database1, "SELECT current_user"), "kapro_user");
        EXPECT_EQ(one(dm.Database1, "SELECT session_user"), "OPERADOR");
        EXPECT_EQ(one(dm.Database1, "SELECT kapro.pkg_kapro__get_empresa()"), c.expected) << c.company.toStdString();
        EXPECT_EQ(one(dm.Database1, "SHOW DateStyle"), "ISO, DMY");
    }
}

TEST_F(DataModuleTest, AFailingConnectStepRaisesAndStopsThere) {
    TDataModule_Library dm;
    dm.Database1.setParams(params("SEMACESSO", "2"));
    // SEMACESSO is expected to get past login but fail a later step, so open throws DbError
    // instead of returning.
    EXPECT_THROW(dm.Database1.open(), kapro::db::DbError);
    // Left open as far as it got: the company step never ran.
    EXPECT_TRUE(dm.Database1.connected());
    // current_setting with true as its second argument yields NULL instead of an error when the
    // setting was never made; the boolean comes back as the text "True".
    EXPECT_EQ(one(dm.Database1, "SELECT current_setting('kapro.empresa', true) IS NULL"), "True");
}

TEST_F(DataModuleTest, TranslationFileOfTheToolkit) {
    QTemporaryDir pasta;
    TDataModule_Library::pastaTraducao = pasta.path();
    const QString arquivo = QDir(pasta.path()).filePath("traducaodevexpress.ini");
    // Truncates before each write, so every block below reads only the text written just before
    // it; an ASSERT failing inside the lambda ends only the lambda.
    auto escreve = [&](const QByteArray& texto) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    };

    {
        TDataModule_Library semArquivo;
        // With no file in the folder the localizer stays inactive and construction does not fail.
        EXPECT_FALSE(semArquivo.cxLocalizer.active());
    }

    escreve("[English]\n&Copy=&Copy\n[Português]\n&Copy=&Copiar\n[Español]\n&Copy=&Copiar es\n");
    {
        TDataModule_Library dm;
        EXPECT_TRUE(dm.cxLocalizer.active());
        // Index 1 is the position of the Português section among the three sections, counting from
        // 0.
        EXPECT_EQ(dm.cxLocalizer.languageIndex(), 1);
        EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), "&Copiar");
    }
    // Once the data module is destroyed, its translation is no longer installed.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), "&Copy");

    escreve("[Português]\n&Paste=Co&lar\n");
    {
        TDataModule_Library dm;
        // With Português as the only section, its index is 0.
        EXPECT_EQ(dm.cxLocalizer.languageIndex(), 0);
        EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), "Co&lar");
    }

    // Qt's own texts speak Portuguese (Brazil) while the library lives; the plant's file wins
    // where it has the text.
    escreve("[Português]\n&Yes=&Claro\n");
    {
        TDataModule_Library dm;
        // The streamed text is the hint shown when Qt's bundled Portuguese translations are
        // absent.
        EXPECT_EQ(QCoreApplication::translate("QMessageBox", "Show Details..."), "Mostrar detalhes...")
            << "faltam as traduções do Qt (pacote qt6-translations-l10n)";
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Claro");
    }
    EXPECT_EQ(QCoreApplication::translate("QMessageBox", "Show Details..."), "Show Details...");

    QFile::remove(arquivo);
    // A directory under the file's name leaves a path that exists but cannot be read as a file, so
    // the constructor is expected to throw Excecao.
    QDir().mkdir(arquivo); // there, but not a readable file
    EXPECT_THROW(TDataModule_Library dm, Excecao);
}
