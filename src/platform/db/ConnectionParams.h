#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace kapro::db {

// The parameter list of a database component: one "NAME=value" line per parameter, in the
// order the host wrote them. Names compare case-insensitively.
namespace params {

QString value(const QStringList& lines, const QString& name);
bool contains(const QStringList& lines, const QString& name);
void setValue(QStringList& lines, const QString& name, const QString& value);
QStringList names(const QStringList& lines);
void remove(QStringList& lines, const QString& name);

// libpq keyword/value pairs for a parameter list. "SERVER NAME" takes host[:port][/database]
// (a socket folder needs the port: "/run/pg:5432/kapro"), "USER NAME" (or "USERNAME") the
// user, "PASSWORD" the password, "PORT" and "DATABASE NAME" override; lower-case libpq
// keywords pass as they are. Everything else (LANGUAGE, DEFAULT COMPANY, driver tuning) is
// not for the connection and is left out.
std::vector<std::pair<std::string, std::string>> toLibpq(const QStringList& lines);

// The "SERVER NAME" text that reaches the given connection, the inverse of the above.
QString serverName(const QString& host, const QString& port, const QString& database);

} // namespace params
} // namespace kapro::db
