#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <vector>

namespace kapro::db {

class DbHandle;
class Session;
class Query;

// A database component: a named connection ("Data_Base") that queries run on. It either
// connects by itself from its parameter list, or borrows a handle another part of the
// process opened (attach), which it then never closes.
class Database {
public:
    explicit Database(const QString& databaseName, Session* session = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString databaseName() const { return databaseName_; }
    Session& session() const { return *session_; }

    QStringList& params() { return params_; }
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& lines) { params_ = lines; }

    // A component on an alias connects with the alias's parameters (those of the component
    // of that name, "Data_Base") overridden by its own.
    void setAliasName(const QString& alias) { aliasName_ = alias; }
    QString aliasName() const { return aliasName_; }
    QStringList effectiveParams() const;

    // Runs right after the component connected by itself (never after attach).
    std::function<void(Database&)> afterConnect;

    // Connects with the parameter list, then runs afterConnect. A failing afterConnect
    // leaves the connection open as far as it got and raises.
    void open();
    // Closes every open query, then drops the connection: an attached handle is only
    // detached, a connection of our own is closed.
    void close();
    bool connected() const { return handle_ != nullptr; }
    bool attached() const { return handle_ && !ownsHandle_; }

    // Borrows a handle of the same session. A handle of another session raises
    // "Database handle owned by a different session" and leaves the component unconnected.
    void attach(DbHandle* handle);
    void detach();

    // The connection, raising when there is none.
    DbHandle& handle() const;
    DbHandle* handleOrNull() const { return handle_; }

    // Whether the connection is inside an open transaction, and the commit of it.
    bool inTransaction() const;
    void commit();

    // Every query on this component registers here so close() can close them.
    void registerQuery(Query* q);
    void unregisterQuery(Query* q);
    void closeQueries();

private:
    QString databaseName_;
    QString aliasName_;
    Session* session_;
    QStringList params_;
    DbHandle* handle_ = nullptr;
    bool ownsHandle_ = false;
    // Queries of a label thread serialised on this connection register from that thread.
    std::mutex queriesMutex_;
    std::vector<Query*> queries_;
};

} // namespace kapro::db
