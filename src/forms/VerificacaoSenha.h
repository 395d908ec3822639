#pragma once

#include <QStringList>

class QLineEdit;

namespace kapro::db {
class Database;
}

// Checks a user name and password the only way the server can: by opening the check
// component `banco` with them over `parametros` (and its alias's). Any failure counts as a
// refused password. The password leaves the component's parameter list right after the
// attempt, and is never logged or kept.
bool conectaVerificacao(kapro::db::Database& banco, const QStringList& parametros, const QString& usuario,
                        const QString& senha);

// The database's numeric id of a user, read with `comando` (a statement of the ALL_USERS view
// with the parameter :USUARIO and the column ID); 0 when the user is unknown.
int IdUsuarioBanco(const QStringList& comando, const QString& usuario);

// Makes an edit upper-case as the operator types (user names are upper case in the plant).
void forcaMaiusculas(QLineEdit* edit);
