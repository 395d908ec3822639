#include "TF_LoginLiberacaoPesagemDesossa.h"

#include "VerificacaoSenha.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "shell/U_KAPRO.h"

#include <QKeyEvent>
#include <QLineEdit>

TF_LoginLiberacaoPesagemDesossa::TF_LoginLiberacaoPesagemDesossa(QWidget* parent) : TCF_Login(parent) {
    setWindowTitle("Login para Liberação");
    resize(360, 170);
}

void TF_LoginLiberacaoPesagemDesossa::FormActivate() {
    Edit1->setText(UsuarioAtual());
    Edit2->setFocus();
}

void TF_LoginLiberacaoPesagemDesossa::B_OkClick() {
    Database_Login.close();
    Database_Login.params().clear();
    Conected = conectaVerificacao(Database_Login, {}, Edit1->text(), Edit2->text());
    Edit2->clear();
    if (Conected) {
        Username = Edit1->text();
        kapro::db::Query q(BancoPrincipal);
        q.setSql(QStringList{" SELECT USER_ID ID FROM ALL_USERS ", "  WHERE USERNAME = :USUARIO "});
        q.paramByName("USUARIO").setAsString(Username);
        q.open();
        UserCode = q.eof() ? 0 : int(q.fieldByName("ID").asInteger());
    }
    done(kapro::ui::mrOk);
}

void TF_LoginLiberacaoPesagemDesossa::B_CancelClick() {
    Database_Login.close();
    done(kapro::ui::mrCancel);
}

bool TF_LoginLiberacaoPesagemDesossa::teclaPrevia(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        B_OkClick();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        B_CancelClick();
        return true;
    }
    return TCF_Login::teclaPrevia(e);
}
