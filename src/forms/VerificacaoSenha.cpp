#include "VerificacaoSenha.h"

#include "platform/db/ConnectionParams.h"
#include "platform/db/Database.h"

#include <QLineEdit>

bool conectaVerificacao(kapro::db::Database& banco, const QStringList& parametros, const QString& usuario,
                        const QString& senha) {
    namespace params = kapro::db::params;
    banco.close();
    QStringList p = parametros;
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

void forcaMaiusculas(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo == texto) return;
        const int pos = edit->cursorPosition();
        edit->setText(maiusculo);
        edit->setCursorPosition(pos);
    });
}
