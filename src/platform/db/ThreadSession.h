#pragma once

#include <QString>

#include <memory>

namespace kapro::db {

class Database;

// A database session of a worker thread's own (the label thread's). While a scope lives, on
// the thread that made it, every query naming the component (as `Query("Data_Base")` and the
// common routines do) runs on a connection of the thread's own: opened with the parameters of
// the station's connection (read from libpq in memory, written nowhere) and prepared as that
// one was (role, formats, company). Such connections are kept for the next scope of the same
// component and closed with it.
//
// When no second connection can be opened, the scope serialises on the station's connection
// instead: it holds that connection's lock for its whole life (so the thread's transaction is
// never interleaved with the window's statements) and says so on the error output. The thread
// must then make no blocking call onto the UI thread inside the scope.
class ThreadSessionScope {
public:
    explicit ThreadSessionScope(const QString& databaseName = "Data_Base");
    ~ThreadSessionScope();
    ThreadSessionScope(const ThreadSessionScope&) = delete;
    ThreadSessionScope& operator=(const ThreadSessionScope&) = delete;

    // Whether the thread runs on a connection of its own (false: on the station's, serialised).
    bool ownConnection() const;
    // The component the thread's queries run on.
    Database& database() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The component a query naming `databaseName` runs on from this thread: the thread's own inside
// a scope, else the default session's component of that name (null when there is none).
Database* resolveDatabase(const QString& databaseName);

// Closes the idle thread connections kept for a component (when it closes or goes away).
void closeThreadConnections(const Database* principal);

} // namespace kapro::db
