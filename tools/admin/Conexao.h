#pragma once

#include <QString>

#include <memory>

typedef struct pg_conn PGconn;

namespace kapro::db {
class Database;
class DbHandle;
}

namespace admin {

// kapro-admin's connection: the libpq connection text, or the PG* environment, with the
// password asked on the terminal when the server wants one. The connection is the station's
// "Data_Base", so the station's own routines (the peripheral record's loader) run on it. It is
// never prepared as a station's: the administrator works with its own rights, not kapro_user's.
class Conexao {
public:
    explicit Conexao(const QString& conninfo);
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    kapro::db::Database* db() const { return db_.get(); }
    PGconn* pg() const;

private:
    kapro::db::DbHandle* handle_ = nullptr;
    std::unique_ptr<kapro::db::Database> db_;
};

} // namespace admin
