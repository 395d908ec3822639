/*
 * Builds the error, keeping the message as what() and storing state and detail.
 */
#include "DbError.h"

namespace kapro::db {

DbError::DbError(const QString& message, QString sqlState, QString detail)
    : std::runtime_error(message.toStdString()), message_(message), sqlState_(std::move(sqlState)),
      detail_(std::move(detail)) {}

} // namespace kapro::db
