/*
 * Reads and edits a parameter list of "NAME=value" lines and turns it into libpq keyword/value
 * pairs. Every lookup goes through indexOf, which matches the trimmed name before '=' without
 * regard to case, so value, contains, setValue and remove all agree on which line a name means.
 * toLibpq first builds host, port, database and user from the named parameters and their
 * overrides. It then adds any other line whose key libpq itself lists as a connection keyword.
 */
#include "ConnectionParams.h"

#include <libpq-fe.h>

#include <set>

namespace kapro::db::params {

namespace {

// Only the line's key is trimmed, not the name passed in. A line without '=' is its own key. When
// a name appears more than once, the first line wins.
int indexOf(const QStringList& lines, const QString& name) {
    for (int i = 0; i < lines.size(); ++i) {
        const int eq = lines[i].indexOf('=');
        const QString key = eq < 0 ? lines[i] : lines[i].left(eq);
        if (key.trimmed().compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

const std::set<std::string>& libpqKeywords() {
    // Built once on first use from libpq's defaults array, which ends at an entry with a null
    // keyword. The array is freed right after its keywords are copied.
    static const std::set<std::string> keywords = [] {
        std::set<std::string> k;
        PQconninfoOption* opts = PQconndefaults();
        for (PQconninfoOption* o = opts; o && o->keyword; ++o) k.insert(o->keyword);
        PQconninfoFree(opts);
        return k;
    }();
    return keywords;
}

void splitServerName(const QString& server, QString& host, QString& port, QString& database) {
    QString rest;
    // Examples: "db1:5432/kapro" gives host db1, port 5432 and database kapro;
    // "/run/pg:5432/kapro" gives host /run/pg; "/run/pg" alone is all host, since without a colon
    // a leading '/' marks a socket folder; "db1/kapro" gives host db1 and database kapro.
    const int colon = server.lastIndexOf(':');
    if (colon >= 0) {
        host = server.left(colon);
        rest = server.mid(colon + 1);
        const int slash = rest.indexOf('/');
        port = slash < 0 ? rest : rest.left(slash);
        if (slash >= 0) database = rest.mid(slash + 1);
    } else if (server.startsWith('/')) {
        host = server;
    } else {
        const int slash = server.indexOf('/');
        host = slash < 0 ? server : server.left(slash);
        if (slash >= 0) database = server.mid(slash + 1);
    }
}

} // namespace

QString value(const QStringList& lines, const QString& name) {
    const int i = indexOf(lines, name);
    if (i < 0) return {};
    const int eq = lines[i].indexOf('=');
    // A line with the name but no '=' counts as present yet yields an empty value.
    return eq < 0 ? QString() : lines[i].mid(eq + 1);
}

bool contains(const QStringList& lines, const QString& name) { return indexOf(lines, name) >= 0; }

void setValue(QStringList& lines, const QString& name, const QString& value) {
    const int i = indexOf(lines, name);
    // A new name goes at the end, so the host's order is kept. Only the first matching line is
    // rewritten.
    if (i < 0)
        lines << name + '=' + value;
    else
        lines[i] = name + '=' + value;
}

void remove(QStringList& lines, const QString& name) {
    // Looks the name up again after each removal, so every duplicate line of the name goes.
    for (int i = indexOf(lines, name); i >= 0; i = indexOf(lines, name)) lines.removeAt(i);
}

QStringList names(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines) {
        const int eq = line.indexOf('=');
        out << (eq < 0 ? line : line.left(eq));
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> toLibpq(const QStringList& lines) {
    QString host, port, database;
    splitServerName(value(lines, "SERVER NAME"), host, port, database);
    // Presence decides, not content: "PORT=" clears a port taken from SERVER NAME, and add then
    // leaves the port out entirely.
    if (contains(lines, "PORT")) port = value(lines, "PORT");
    if (contains(lines, "DATABASE NAME")) database = value(lines, "DATABASE NAME");
    QString user = value(lines, "USER NAME");
    if (user.isEmpty()) user = value(lines, "USERNAME");

    std::vector<std::pair<std::string, std::string>> out;
    // Empty values are dropped so libpq falls back to its own defaults for them.
    auto add = [&out](const char* key, const QString& v) {
        if (!v.isEmpty()) out.emplace_back(key, v.toStdString());
    };
    add("host", host);
    add("port", port);
    add("dbname", database);
    add("user", user);
    add("password", value(lines, "PASSWORD"));
    for (const QString& line : lines) {
        const int eq = line.indexOf('=');
        // Skips lines without '=' and lines with an empty name.
        if (eq <= 0) continue;
        const std::string key = line.left(eq).trimmed().toStdString();
        // These five come only from the named parameters above; passing them again would send them
        // twice. The match is case-sensitive, so "HOST=x" is not passed.
        if (key == "host" || key == "port" || key == "dbname" || key == "user" || key == "password") continue;
        if (libpqKeywords().count(key)) out.emplace_back(key, line.mid(eq + 1).toStdString());
    }
    return out;
}

// serverName("db1", "5432", "kapro") gives "db1:5432/kapro", which splitServerName reads back the
// same way.
QString serverName(const QString& host, const QString& port, const QString& database) {
    QString s = host;
    if (!port.isEmpty()) s += ':' + port;
    if (!database.isEmpty()) s += '/' + database;
    return s;
}

} // namespace kapro::db::params
