#pragma once

#include <QString>
#include <QStringList>

namespace kapro::db {
class DbHandle;
class Database;
}

// The private PostgreSQL the test command starts (KAPRO_TEST_PGHOST / KAPRO_TEST_PGPORT).
// Each suite works on a database of its own, copied from the loaded template kapro_modelo.
namespace kt {

QString pgHost();
QString pgPort();
// libpq connection text for a database, as the superuser over the socket.
QString conninfoSuper(const QString& db);
// As a plant user over TCP with a password, the way the station's password checks connect.
QString conninfoUser(const QString& db, const QString& user, const QString& password);
// Runs statements as the superuser on a database; raises on failure.
void execSuper(const QString& db, const QString& sql);
// A statement on a database component, and the first column of a query's first row (empty
// when there is none).
void exec(kapro::db::Database* db, const QString& sql);
QString scalar(kapro::db::Database* db, const QString& sql);

// A fresh database copied from the template; dropped when the test program ends.
QString newDatabase();

// A connection of the "Default" session as OPERADOR, prepared the way the host prepares it
// (role, formats, company 1).
kapro::db::DbHandle* connectOperator(const QString& db, int empresa = 1, const QString& user = "OPERADOR");

} // namespace kt
