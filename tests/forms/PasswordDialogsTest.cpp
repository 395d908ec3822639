/*
 * Tests the two password windows against a live database: TF_VerificaSenha checks a user and
 * password, and TF_LoginLiberacaoPesagemDesossa lets a second person log in to release a step. The
 * fixture creates a login role with a mixed-case password once per suite and drops it at the end.
 * Each test points the connection parameters at the local server over TCP, so every check is a
 * real login. ScriptedDialogs records the messages shown, and in the release test it also drives
 * the modal window from its showing callback.
 */
#include "support/DbFixture.h"

#include "forms/TF_LoginLiberacaoPesagemDesossa.h"
#include "forms/TF_VerificaSenha.h"
#include "platform/db/ConnectionParams.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QLineEdit>
#include <QTest>
#include <unistd.h>

#include <memory>

namespace {

// The password checks open real second connections over TCP, where the server asks for the
// password (scram). "Data_Base" carries the host's parameters, as after DBSync.
class PasswordDialogs : public DbFixture {
protected:
    static void SetUpTestSuite() {
        DbFixture::SetUpTestSuite();
        // The role name carries the process id, so runs sharing one server get distinct roles. The
        // string lives on the heap from suite setup to suite teardown, across every test.
        papelMisto = new QString(QString("SENHA_%1").arg(getpid()));
        // The double quotes keep the capitals in the role name; PostgreSQL folds unquoted
        // identifiers to lower case.
        kt::execSuper("postgres", "CREATE ROLE \"" + *papelMisto + "\" LOGIN PASSWORD 'Kapro.Maiuscula'");
    }
    static void TearDownTestSuite() {
        // IF EXISTS keeps teardown from failing when the role was never created.
        kt::execSuper("postgres", "DROP ROLE IF EXISTS \"" + *papelMisto + "\"");
        delete papelMisto;
        DbFixture::TearDownTestSuite();
    }
    void SetUp() override {
        DbFixture::SetUp();
        // The user given here is the one the window shows at first, which the first test checks as
        // "OPERADOR".
        db->setParams({"SERVER NAME=127.0.0.1:" + kt::pgPort() + "/" + *dbName, "USER NAME=OPERADOR", "LANGUAGE=1"});
    }
    static inline QString* papelMisto = nullptr;
};

} // namespace

TEST_F(PasswordDialogs, VerificaSenhaAcceptsOnlyTheRightPassword) {
    struct Caso {
        const char* nome;
        QString usuario;
        QString senha;
        Qt::Key tecla;
        bool aceita;
    };
    const Caso casos[] = {
        {"right password, Enter", "OPERADOR", "kapro", Qt::Key_Return, true},
        {"right password, Esc tries it too", "OPERADOR", "kapro", Qt::Key_Escape, true},
        {"wrong password", "OPERADOR", "errada", Qt::Key_Return, false},
        {"capitals are kept as typed", *papelMisto, "Kapro.Maiuscula", Qt::Key_Return, true},
        {"capitals matter", *papelMisto, "kapro.maiuscula", Qt::Key_Return, false},
    };
    for (const Caso& c : casos) {
        // A fresh recorder per case, so `shown` holds only this case's messages.
        kapro::ui::ScriptedDialogs dialogos;
        std::unique_ptr<TF_VerificaSenha> janela(Cria<TF_VerificaSenha>());
        // The window starts from result 0, so an mrOk seen afterwards can only come from the key
        // press.
        janela->setResult(0);
        janela->show();
        // Lets the show and the initial focus settle before focus is checked.
        QApplication::processEvents();
        EXPECT_EQ(janela->Usuario->text(), "OPERADOR") << c.nome;
        EXPECT_EQ(QApplication::focusWidget(), janela->Senha) << c.nome;
        janela->Usuario->setText(c.usuario);
        QTest::keyClicks(janela->Senha, c.senha);
        QTest::keyClick(janela->Senha, c.tecla);

        // Either way the password field is emptied and no PASSWORD entry is left in the login
        // connection's parameters; only the window's visibility and Conectou depend on the
        // outcome.
        EXPECT_EQ(janela->Conectou, c.aceita) << c.nome;
        EXPECT_EQ(janela->isVisible(), !c.aceita) << c.nome;
        EXPECT_TRUE(janela->Senha->text().isEmpty()) << c.nome << ": the password is not kept";
        EXPECT_FALSE(kapro::db::params::contains(janela->Database_Login.params(), "PASSWORD")) << c.nome;
        if (c.aceita) {
            EXPECT_EQ(janela->result(), kapro::ui::mrOk) << c.nome;
            EXPECT_TRUE(dialogos.shown.empty()) << c.nome;
        } else {
            // A refusal shows exactly one message and puts focus back on the password field for
            // another try.
            ASSERT_EQ(dialogos.shown.size(), 1u) << c.nome;
            EXPECT_EQ(dialogos.shown[0].text, "Senha e usuário não combinam !");
            EXPECT_EQ(QApplication::focusWidget(), janela->Senha) << c.nome;
        }
    }
}

TEST_F(PasswordDialogs, EnterInTheUserFieldGoesToThePassword) {
    std::unique_ptr<TF_VerificaSenha> janela(Cria<TF_VerificaSenha>());
    janela->show();
    QApplication::processEvents();
    janela->Usuario->setFocus();
    janela->Usuario->clear();
    QTest::keyClicks(janela->Usuario, "super");
    // Lower-case typing in the user field comes out upper case.
    EXPECT_EQ(janela->Usuario->text(), "SUPER");
    QTest::keyClick(janela->Usuario, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela->Senha);
    EXPECT_TRUE(janela->isVisible());
}

TEST_F(PasswordDialogs, ReleaseLoginBySecondPerson) {
    // The supervisor's id comes from the database, to compare with the number the window stores in
    // UserCode.
    const QString supervisorId = scalar("SELECT user_id FROM all_users WHERE username = 'SUPERVISOR'");
    struct Caso {
        QString senha;
        bool aceita;
    };
    for (const Caso& c : {Caso{"kapro", true}, Caso{"errada", false}}) {
        kapro::ui::ScriptedDialogs dialogos;
        std::unique_ptr<TF_LoginLiberacaoPesagemDesossa> janela(Cria<TF_LoginLiberacaoPesagemDesossa>());
        // The callback runs once the modal window is shown, so the typing and Enter happen inside
        // its modal loop.
        dialogos.answer(kapro::ui::ScriptedDialogs::showing([&](QDialog*) {
            EXPECT_EQ(janela->Edit1->text(), "OPERADOR");
            EXPECT_EQ(QApplication::focusWidget(), janela->Edit2);
            janela->Edit1->setText("SUPERVISOR");
            QTest::keyClicks(janela->Edit2, c.senha);
            QTest::keyClick(janela->Edit2, Qt::Key_Return);
        }));
        kapro::ui::execModal(janela.get());
        EXPECT_FALSE(janela->isVisible());
        EXPECT_EQ(janela->Conected, c.aceita);
        // A single recorded entry: a wrong password adds no message box on top of the release
        // window.
        EXPECT_EQ(dialogos.shown.size(), 1u) << "no message either way";
        if (c.aceita) {
            EXPECT_EQ(janela->Username, "SUPERVISOR");
            EXPECT_EQ(QString::number(janela->UserCode), supervisorId);
        }
    }
}
