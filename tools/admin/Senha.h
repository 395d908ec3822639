#pragma once

#include <QString>

namespace admin {

// The environment variable that may carry an operator's password (for scripted installs).
inline constexpr const char* VariavelSenhaOperador = "KAPRO_SENHA_OPERADOR";

// The operator's password, never from the command line: from `arquivo` when given (its first
// line; "-" is the standard input), else from $KAPRO_SENHA_OPERADOR, else asked twice on the
// terminal without echo. Refused when empty, when the two typings differ, or when there is no
// source at all. The password is never written anywhere.
QString leSenhaOperador(const QString& login, const QString& arquivo);

// Reads one line from a terminal without echo, prompting on the error output.
QString perguntaSemEco(const QString& pergunta);

} // namespace admin
