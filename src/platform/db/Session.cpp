/*
 * Keeps named Sessions in a process-wide registry created on first use. Each Session owns the
 * libpq connections it opened, as DbHandles, and lists the Database components registered with it.
 * Connections come in through connect(), which always adds client_encoding UTF8, and adopt(),
 * which raises DbError and finishes the connection when it failed. isLiveHandle asks every session
 * whether it owns a pointer, comparing pointers only, so a stale handle is recognized without
 * being dereferenced.
 */
#include "Session.h"

#include "Database.h"
#include "DbError.h"

#include <libpq-fe.h>

#include <algorithm>
#include <map>

namespace kapro::db {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<QString, std::unique_ptr<Session>> sessions;
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

bool DbHandle::perdida() const { return PQstatus(conn_) == CONNECTION_BAD; }

Session& Session::defaultSession() { return named("Default"); }

Session& Session::named(const QString& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // operator[] creates an empty slot for a new name, filled here under the registry lock. The
    // Session is never removed, so the returned reference stays valid.
    auto& slot = r.sessions[name];
    if (!slot) slot.reset(new Session(name));
    return *slot;
}

DbHandle* Session::adopt(PGconn* conn) {
    // A failed connection is finished before DbError is thrown, so the caller never holds it. The
    // error is marked when libpq says a password was needed.
    if (PQstatus(conn) != CONNECTION_OK) {
        DbError error(QString::fromUtf8(PQerrorMessage(conn)).simplified());
        if (PQconnectionNeedsPassword(conn)) error.markPasswordNeeded();
        PQfinish(conn);
        throw error;
    }
    PQsetClientEncoding(conn, "UTF8");
    std::lock_guard lock(mutex_);
    handles_.emplace_back(new DbHandle(conn, this));
    return handles_.back().get();
}

DbHandle* Session::connect(const std::vector<std::pair<std::string, std::string>>& keywords) {
    std::vector<const char*> keys, values;
    // The c_str pointers stay valid because keywords outlives the call. Both arrays end with
    // nullptr, as PQconnectdbParams requires.
    for (const auto& [k, v] : keywords) {
        keys.push_back(k.c_str());
        values.push_back(v.c_str());
    }
    keys.push_back("client_encoding");
    values.push_back("UTF8");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    return adopt(PQconnectdbParams(keys.data(), values.data(), 0));
}

DbHandle* Session::connect(const QString& conninfo) {
    const QByteArray info = conninfo.toUtf8();
    const char* keys[] = {"dbname", "client_encoding", nullptr};
    const char* values[] = {info.constData(), "UTF8", nullptr};
    // expand_dbname lets a full connection string stand in the dbname slot.
    return adopt(PQconnectdbParams(keys, values, 1));
}

void Session::disconnect(DbHandle* handle) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(handles_.begin(), handles_.end(), [&](auto& h) { return h.get() == handle; });
    // A handle this session does not own is ignored.
    if (it == handles_.end()) return;
    PQfinish((*it)->conn_);
    handles_.erase(it);
}

bool Session::owns(const DbHandle* handle) const {
    std::lock_guard lock(mutex_);
    return std::any_of(handles_.begin(), handles_.end(), [&](auto& h) { return h.get() == handle; });
}

bool Session::isLiveHandle(const void* handle) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& [name, session] : r.sessions)
        if (session->owns(static_cast<const DbHandle*>(handle))) return true;
    return false;
}

Database* Session::findDatabase(const QString& databaseName) const {
    std::lock_guard lock(mutex_);
    // The match ignores case and the first registered match wins.
    for (Database* db : databases_)
        if (db->databaseName().compare(databaseName, Qt::CaseInsensitive) == 0) return db;
    return nullptr;
}

void Session::registerDatabase(Database* db) {
    std::lock_guard lock(mutex_);
    databases_.push_back(db);
}

void Session::unregisterDatabase(Database* db) {
    std::lock_guard lock(mutex_);
    databases_.erase(std::remove(databases_.begin(), databases_.end(), db), databases_.end());
}

} // namespace kapro::db
