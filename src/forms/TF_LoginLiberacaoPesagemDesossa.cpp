/*
 * Runs the release login for a second person. OK reconnects `Database_Login` with the typed name
 * and password, records whether that worked, and closes with `mrOk` either way. Cancel closes the
 * connection and returns `mrCancel`.
 */
#include "TF_LoginLiberacaoPesagemDesossa.h"

#include "VerificacaoSenha.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "common/U_KAPRO.h"

#include <QKeyEvent>
#include <QLineEdit>

TF_LoginLiberacaoPesagemDesossa::TF_LoginLiberacaoPesagemDesossa(QWidget* parent) : TCF_Login(parent) {
    setWindowTitle("Login para Liberação");
    // Enter confirms and Esc cancels from either field.
    teclasConfirmam_ = true;
    resize(360, 170);
}

void TF_LoginLiberacaoPesagemDesossa::FormActivate() { mostraUsuarioAtual(); }

void TF_LoginLiberacaoPesagemDesossa::B_OkClick() {
    Database_Login.close();
    // The parameters are cleared so nothing from an earlier attempt reaches the new connection.
    Database_Login.params().clear();
    Conected = conectaVerificacao(Database_Login, {}, Edit1->text(), Edit2->text());
    // The password field is emptied right after the check, whatever its outcome.
    Edit2->clear();
    if (Conected) {
        Username = Edit1->text();
        UserCode = IdUsuarioBanco({" SELECT USER_ID ID FROM ALL_USERS ", "  WHERE USERNAME = :USUARIO "}, Username);
    }
    // The dialog always ends with `mrOk` here; the caller learns success only from `Conected`.
    done(kapro::ui::mrOk);
}

void TF_LoginLiberacaoPesagemDesossa::B_CancelClick() {
    Database_Login.close();
    done(kapro::ui::mrCancel);
}

