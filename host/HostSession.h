#pragma once

#include <QString>

#include <functional>
#include <string>

namespace kapro::db {
class DbHandle;
}

// What the host does before it hands its connection to the station library: log in (asking
// for the password on the terminal when none is given), enable the station's role, set the
// session formats and the company, and leave the session rows the library takes over.
namespace host {

// Who logs in when the server asks for a password: `usuario` comes filled with the user the
// connection names (empty when it names none); false when the person gave up.
using PedeCredenciais = std::function<bool(QString& usuario, QString& senha)>;
// Connects with the libpq connection text (or the PG* environment). When the server wants a
// password and none was given, it is asked on the terminal; with no terminal, through
// `pedeCredenciais` when given (the host's login window), user included.
kapro::db::DbHandle* conecta(const QString& conninfo, const PedeCredenciais& pedeCredenciais = {});
void preparaSessao(kapro::db::DbHandle* handle, int empresa);
// Reads one line from the terminal without echo (a password), prompting on the error output.
std::string perguntaSemEco(const std::string& prompt);
// Writes the "*BDE*" rows (the connection's parameters, never its password). Returns their names.
QStringList escreveLinhasSessao(kapro::db::DbHandle* handle, int idioma, int empresa);
// How many "*BDE*" rows the session still holds.
int linhasSessaoRestantes(kapro::db::DbHandle* handle);

// A failure before the station opens, worded for the operator by its cause; `detalhe` is the
// server's or libpq's own text.
struct FalhaInicio {
    QString mensagem;
    QString detalhe;
};
// `preparando` says whether the failure came while preparing an open connection (the user's
// role) rather than while connecting.
FalhaInicio descreveFalha(const std::exception& e, bool preparando, const QString& usuario);

} // namespace host
