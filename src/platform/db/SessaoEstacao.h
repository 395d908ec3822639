#pragma once

namespace kapro::db {

class Database;

// What prepares a database session for the station, in this order: the station's role
// (membership decides; there is no role password), the session's formats, the company.
// The host runs it on its own connection; the data module when it connects by itself.
// Any failure raises and the later steps do not run. The connection remembers it, so that
// `refazPreparacao` can prepare a re-established or second connection the same way.
void preparaSessaoEstacao(Database& db, double empresa);
// Makes a company current in the session.
void defineEmpresaSessao(Database& db, double empresa);
// Prepares `destino` as `origem`'s connection was prepared (nothing when it was not).
// `origem` and `destino` may be the same component, after its connection was re-established.
void refazPreparacao(Database& origem, Database& destino);

// Rows a session keeps on the server for itself (kapro.clausula_in) die with it. Whoever keeps
// such rows registers how to put them back; a connection re-established after a loss runs every
// restorer, after its preparation and before the statement that found it lost.
using RestauradorSessao = void (*)(Database& db);
void registraRestauradorSessao(RestauradorSessao restaurador);
void restauraEstadoSessao(Database& db);

} // namespace kapro::db
