/*
 * Provides helpers for logging in. conectaVerificacao opens a separate connection with the given
 * credentials and reports only whether it connected. IdUsuarioBanco reads a user's ID from the
 * main database, and forcaMaiusculas keeps an edit's text upper case while the operator types.
 */
#include "VerificacaoSenha.h"

#include "platform/db/ConnectionParams.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "common/U_KAPRO.h"

#include <QLineEdit>

bool conectaVerificacao(kapro::db::Database& banco, const QStringList& parametros, const QString& usuario,
                        const QString& senha) {
    namespace params = kapro::db::params;
    banco.close();
    QStringList p = parametros;
    // USERNAME is dropped so that the copied list's own user key does not remain next to the typed
    // USER NAME.
    params::remove(p, "USERNAME");
    params::setValue(p, "USER NAME", usuario);
    params::setValue(p, "PASSWORD", senha);
    banco.setParams(p);
    try {
        banco.open();
    } catch (...) {
        // A refused password is an answer, not an error.
    }
    params::remove(banco.params(), "PASSWORD");
    return banco.connected();
}

int IdUsuarioBanco(const QStringList& comando, const QString& usuario) {
    kapro::db::Query q(BancoPrincipal);
    q.setSql(comando);
    q.paramByName("USUARIO").setAsString(usuario);
    q.open();
    return q.eof() ? 0 : int(q.fieldByName("ID").asInteger());
}

void forcaMaiusculas(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo == texto) return;
        // setText moves the cursor to the end, so the position is saved and restored to let the
        // operator keep typing in the middle of a name.
        const int pos = edit->cursorPosition();
        edit->setText(maiusculo);
        edit->setCursorPosition(pos);
    });
}
