#pragma once

#include <QString>

#include <memory>

namespace kapro::db {

class Database;

// One transaction on a database component, the only way our code opens one. It begins when
// built, is undone when it goes without commit(), and holds the connection's lock for its whole
// life: on a connection shared by threads (a label job serialised on the station's connection)
// no other thread's statement, let alone its BEGIN...COMMIT, can land inside it; the other
// thread waits until it ends. Built inside an open transaction of the same connection it is a
// savepoint of it (nested), so it still goes back alone.
//
// The thread that holds one must make no blocking call onto a thread that may be waiting for
// this connection.
class Transaction {
public:
    // On the component a query naming `databaseName` runs on from this thread ("Data_Base":
    // the thread's own inside a thread session scope).
    explicit Transaction(const QString& databaseName = QStringLiteral("Data_Base"));
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Keeps the work: COMMIT, or for a nested one nothing on the server (its work belongs to
    // the enclosing transaction, which commits or undoes it).
    void commit();
    // Undoes the work now (ROLLBACK, or back to the savepoint); raising only when the server
    // refuses. A connection that is gone has undone it already.
    void rollback();

    bool nested() const;
    bool open() const;
    Database& database() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kapro::db
