/*
 * Shows a login dialog that checks a user name and password against the main database. FormShow
 * fills in the current user and clears Conectou. OK (SpeedButton2Click, also reached by Enter or
 * Esc in the fields through teclaPrevia) opens Database_Login with the typed credentials over the
 * main connection's parameters. Conectou becomes true only when that connection opens, and the
 * dialog then closes with mrOk; a refusal is logged, shown in a message box and leaves the dialog
 * open. Cancel clears Conectou before the base class closes the dialog.
 */
#include "TF_VerificaSenha.h"

#include "Saida.h"
#include "VerificacaoSenha.h"
#include "platform/db/ConnectionParams.h"
#include "platform/env/RegistroEstacao.h"
#include "platform/ui/Dialogs.h"
#include "common/U_KAPRO.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TF_VerificaSenha::TF_VerificaSenha(QWidget* parent) : TFilter5(parent), Query1(BancoPrincipal) {
    setWindowTitle("Login");
    Database_Login.setAliasName(BancoPrincipal);
    // Query1 is opened only so that SpeedButton2Click can copy the parameters of the main
    // connection; its rows are never read.
    Query1.setSql("SELECT /*PRG #4760*/ * FROM DUAL");
    auto* grade = new QGridLayout(Corpo);
    grade->setContentsMargins(16, 12, 16, 12);
    Label1 = new QLabel("Digite o nome do usuário e a senha", Corpo);
    Label1->setObjectName("Label1");
    Usuario = new QLineEdit(Corpo);
    Usuario->setObjectName("Usuario");
    forcaMaiusculas(Usuario);
    Senha = new QLineEdit(Corpo);
    Senha->setObjectName("Senha");
    Senha->setEchoMode(QLineEdit::Password);
    grade->addWidget(Label1, 0, 0, 1, 2);
    grade->addWidget(new QLabel("Usuário", Corpo), 1, 0);
    grade->addWidget(Usuario, 1, 1);
    grade->addWidget(new QLabel("Senha", Corpo), 2, 0);
    grade->addWidget(Senha, 2, 1);
    // Leaving Usuario upper-cases its text again, which also covers text set without typing that
    // forcaMaiusculas (textEdited only) does not see.
    defineSaida(Usuario, [this] { UsuarioExit(); });
    resize(360, 170);
}

void TF_VerificaSenha::FormCreate() { encerra_item = false; }

void TF_VerificaSenha::FormShow() {
    Usuario->setText(UsuarioAtual());
    Conectou = false;
    if (Senha->isEnabled() && Senha->isVisibleTo(this)) Senha->setFocus();
}

void TF_VerificaSenha::UsuarioExit() { Usuario->setText(Usuario->text().toUpper()); }

void TF_VerificaSenha::SpeedButton2Click() {
    namespace params = kapro::db::params;
    bool aceita = false;
    try {
        Query1.close();
        Query1.open();
        const QStringList principal = Query1.database()->params();
        QStringList p = principal;
        params::setValue(p, "SERVER NAME", params::value(principal, "SERVER NAME"));
        aceita = conectaVerificacao(Database_Login, p, Usuario->text(), Senha->text());
    } catch (...) {
        aceita = false;
    }
    // The password field is emptied on every outcome, so a retry starts blank and the typed
    // password does not stay on screen.
    Senha->clear();
    Conectou = aceita;
    if (aceita) {
        done(kapro::ui::mrOk);
        return;
    }
    kapro::env::registra("login", "recusado: senha não confere para " + Usuario->text());
    kapro::ui::messageBox("Senha e usuário não combinam !", windowTitle(), {"OK"}, "erro", this);
    Senha->setFocus();
}

void TF_VerificaSenha::SpeedButton1Click() {
    Conectou = false;
    TFilter5::SpeedButton1Click();
}

bool TF_VerificaSenha::teclaPrevia(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    QWidget* foco = focusWidget();
    if (foco == Usuario && enter) {
        Senha->setFocus();
        return true;
    }
    // Esc tries the password too: in these fields it never cancels.
    if ((foco == Usuario && esc) || (foco == Senha && (enter || esc))) {
        SpeedButton2Click();
        return true;
    }
    return TFilter5::teclaPrevia(e);
}
