#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

typedef struct pg_conn PGconn;

namespace kapro::db {

class Session;
class Database;

// One open connection to the server, owned by a session. This is what a host hands the
// library as its database handle; the library borrows it and never closes it.
class DbHandle {
public:
    PGconn* conn() const { return conn_; }
    Session& session() const { return *session_; }
    // Statements sent on this connection since it opened; benchmarks and tests read it.
    std::int64_t statementCount() const { return statements_.load(); }
    void countStatement() { ++statements_; }
    // Serialises use of the connection by more than one thread.
    std::recursive_mutex& mutex() { return mutex_; }

    // How the session was prepared for the station (role, formats, company), remembered so a
    // connection re-established after a loss, or a second connection of a label thread, can be
    // prepared the same way. Only what was done through this layer is known here.
    struct Preparacao {
        bool papelEstacao = false;
        bool temEmpresa = false;
        double empresa = 0;
    };
    Preparacao preparacao() const {
        std::lock_guard lock(mutex_);
        return preparacao_;
    }
    void lembraPreparacao(const Preparacao& p) {
        std::lock_guard lock(mutex_);
        if (p.papelEstacao != preparacao_.papelEstacao || p.temEmpresa != preparacao_.temEmpresa ||
            p.empresa != preparacao_.empresa)
            ++geracao_;
        preparacao_ = p;
    }
    // Changes whenever what a second connection must copy from this one changes: another
    // preparation (the company), or this connection re-established after a loss. A label
    // thread's idle connection made in an older generation is not used again.
    std::uint64_t geracao() const { return geracao_.load(); }
    void novaGeracao() { ++geracao_; }

    // A statement found the connection lost and none has re-established it since.
    bool perdida() const;

    // Names of savepoints, unique on this connection.
    std::uint64_t proximoSavepoint() { return ++savepoints_; }

private:
    friend class Session;
    DbHandle(PGconn* conn, Session* session) : conn_(conn), session_(session) {}
    PGconn* conn_;
    Session* session_;
    std::atomic<std::int64_t> statements_{0};
    mutable std::recursive_mutex mutex_;
    Preparacao preparacao_;
    std::atomic<std::uint64_t> geracao_{0};
    std::atomic<std::uint64_t> savepoints_{0};
};

// A named group of connections and database components of the process. "Default" always
// exists; a handle must belong to the session of the component it is attached to.
class Session {
public:
    static Session& defaultSession();
    // The session of that name, created on first use.
    static Session& named(const QString& name);

    QString name() const { return name_; }

    // Opens a connection with libpq keyword/value pairs; throws DbError with the server's
    // message when it cannot.
    DbHandle* connect(const std::vector<std::pair<std::string, std::string>>& keywords);
    DbHandle* connect(const QString& conninfo);
    // Closes a connection this session opened.
    void disconnect(DbHandle* handle);
    bool owns(const DbHandle* handle) const;

    // Database components by name ("Data_Base"), as queries find them.
    Database* findDatabase(const QString& databaseName) const;
    void registerDatabase(Database* db);
    void unregisterDatabase(Database* db);

    // Whether a handle is a live handle of any session of this process.
    static bool isLiveHandle(const void* handle);

private:
    explicit Session(QString name) : name_(std::move(name)) {}
    DbHandle* adopt(PGconn* conn);

    QString name_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<DbHandle>> handles_;
    std::vector<Database*> databases_;
};

} // namespace kapro::db
