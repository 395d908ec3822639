#pragma once

#include <QString>
#include <QTextStream>

#include <optional>

namespace kapro::db {
class Database;
}

namespace admin {

// Every station registered: name, company, description, printer ports, number of scales.
void listaEstacoes(kapro::db::Database* db, QTextStream& out);

// What one station is set up with, read as the station itself reads it: the peripheral record
// of each of its scales (CarregaParametrizacaoPeriferico, in the station's order of scales), and
// where each port leads through this machine's port map. False when the station has no row
// (for that company, when one is given).
bool mostraEstacao(kapro::db::Database* db, const QString& nome, std::optional<int> empresa, QTextStream& out);

} // namespace admin
