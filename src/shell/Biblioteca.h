#pragma once

#include <QString>

#include <functional>

class QDialog;

// The library's lifetime: what loading it creates, what the host's calls do, what LibExit
// frees. The exported C functions are thin wrappers over these.
namespace Biblioteca {

// The block that runs once when the library is loaded.
void CarregaBiblioteca();
void DBSync(void* argumento1, void* handle, void* argumento3);
void Ex_F_ImpressaoEtiquetasLogin(void* argumento1, bool modal);
void LibExit();

// Clock check before the login: with `modal`, a server clock more than 3 hours away from the
// local one shows the warning instead of the login; without it the login opens modelessly
// and no check is made. Returns whether the login window was shown.
bool VerificaDataHoraServidor(QDialog* login, bool modal);

// A text describing the session DBSync took over: language, parameter names (never values),
// company, server time.
QString ResumoSessao();

} // namespace Biblioteca
