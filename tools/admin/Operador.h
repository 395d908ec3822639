#pragma once

#include "Argumentos.h"

#include <optional>

typedef struct pg_conn PGconn;

namespace kapro::db {
class Database;
}

namespace admin {

// An operator as the station reads one at the login: the database login (NOINHERIT member of
// kapro_user, CONNECT on this database), the employee row with the label rights
// (KAPRO_RH.FUNCIONARIO), the companies it may work for (KAPRO.USUARIO_EMPRESA), its lines
// (KAPRO_PCP.USUARIO_LINHA_PRODUCAO) and its reversal permission
// (KAPRO_PCP.PARAMETRO_USUARIO_ESTORNO).
struct DadosOperador {
    QString login;                          // upper case
    std::optional<QString> nome;            // required for a new employee
    QList<qint64> linhas;                   // become exactly the operator's lines
    std::optional<QStringList> direitos;    // line types; unset: the types of its lines
    std::optional<QStringList> permissoes;  // employee permission columns set to 1, the others 0
    std::optional<QString> estorno;         // "T", "U", or empty for none; unset: as it was
    QString leitura = "A";                  // how a reversal reads the label: L, M or A (both)
    std::optional<qint64> codigoFuncionario;
};

struct ResultadoOperador {
    bool loginNovo = false;
    bool funcionarioNovo = false;
    qint64 codigoFuncionario = 0;
    QStringList direitos;
    QList<int> empresas;
    QStringList linhas;                     // "10 Desossa (D)"
    QStringList avisos;
};

// Adds or updates the operator in one transaction: the login and every row, or nothing. The
// password is enciphered here (SCRAM, as the server stores it) and only its cipher is sent.
ResultadoOperador adicionaOperador(kapro::db::Database* db, PGconn* pg, const DadosOperador& d, const QString& senha);

} // namespace admin
