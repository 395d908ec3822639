/*
 * Builds the shared login form inside the `Corpo` area inherited through TFilter5: a heading, then
 * a user row and a password row of label and field. It also lets descendants send Enter and Esc to
 * their OK and Cancel handlers. `Database_Login` is built from `nomeBanco` and gets its alias
 * before any descendant opens it.
 */
#include "TCF_Login.h"

#include "common/U_KAPRO.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TCF_Login::TCF_Login(QWidget* parent, const QString& nomeBanco) : TFilter5(parent), Database_Login(nomeBanco) {
    Database_Login.setAliasName("Data_Base");
    auto* grade = new QGridLayout(Corpo);
    grade->setContentsMargins(16, 12, 16, 12);
    Label1 = new QLabel("Digite o nome e a Senha do Usuário", Corpo);
    Label1->setObjectName("Label1");
    Label2 = new QLabel("Usuário", Corpo);
    Label2->setObjectName("Label2");
    Label3 = new QLabel("Senha", Corpo);
    Label3->setObjectName("Label3");
    Edit1 = new QLineEdit(Corpo);
    Edit1->setObjectName("Edit1");
    Edit2 = new QLineEdit(Corpo);
    Edit2->setObjectName("Edit2");
    // Masked echo only hides the typed characters; `Edit2->text()` still returns the password
    // exactly as typed.
    Edit2->setEchoMode(QLineEdit::Password);
    grade->addWidget(Label1, 0, 0, 1, 2);
    grade->addWidget(Label2, 1, 0);
    grade->addWidget(Edit1, 1, 1);
    grade->addWidget(Label3, 2, 0);
    grade->addWidget(Edit2, 2, 1);
}

bool TCF_Login::teclaPrevia(QKeyEvent* e) {
    // Only a form that sets `teclasConfirmam_` takes Enter (main or keypad) and Esc here, before
    // the focused control sees them. Any other key, or a form without the flag, falls through to
    // TFilter5.
    if (teclasConfirmam_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        B_OkClick();
        return true;
    }
    if (teclasConfirmam_ && e->key() == Qt::Key_Escape) {
        B_CancelClick();
        return true;
    }
    return TFilter5::teclaPrevia(e);
}

void TCF_Login::mostraUsuarioAtual() {
    Edit1->setText(UsuarioAtual());
    // The focus goes to the password because the user name is already filled in.
    Edit2->setFocus();
}
