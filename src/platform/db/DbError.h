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

private:
    QString message_;
    QString sqlState_;
    QString detail_;
    bool passwordNeeded_ = false;
};

} // namespace kapro::db
