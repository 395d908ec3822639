#pragma once

#include <QString>
#include <stdexcept>

namespace kapro::db {

// A failure reported by the database server or by the database layer. what() carries the
// server's own message, which the error window hands to the database for the operator's
// wording.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, QString sqlState = {}, QString detail = {});

    QString message() const { return message_; }
    QString sqlState() const { return sqlState_; }
    QString detail() const { return detail_; }
    // A connection refused only because no password was given.
    bool passwordNeeded() const { return passwordNeeded_; }
    DbError& markPasswordNeeded() { passwordNeeded_ = true; return *this; }
    // The connection to the server was lost: the statement may not have run, and the next
    // statement re-establishes the connection.
    bool connectionLost() const { return connectionLost_; }
    DbError& markConnectionLost() { connectionLost_ = true; return *this; }

private:
    QString message_;
    QString sqlState_;
    QString detail_;
    bool passwordNeeded_ = false;
    bool connectionLost_ = false;
};

// What the operator is told when the connection to the database was lost; the server's own
// text stays as the technical detail.
inline constexpr const char* mensagemConexaoPerdida =
    "Conexão com o banco de dados perdida. A última operação não foi concluída.\r"
    "Verifique a rede e o servidor e repita a operação: a conexão é refeita na próxima tentativa.";

} // namespace kapro::db
