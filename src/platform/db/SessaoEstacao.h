#pragma once

namespace kapro::db {

class Database;

// What prepares a database session for the station, in this order: the station's role
// (membership decides; there is no role password), the session's formats, the company.
// The host runs it on its own connection; the data module when it connects by itself.
// Any failure raises and the later steps do not run.
void preparaSessaoEstacao(Database& db, double empresa);
// Makes a company current in the session.
void defineEmpresaSessao(Database& db, double empresa);

} // namespace kapro::db
