/*
 * Returns the stored message of Excecao and of DbError, or what() decoded as UTF-8 for any other
 * exception.
 */
#include "Excecoes.h"

#include "platform/db/DbError.h"

QString textoExcecao(const std::exception& e) {
    if (auto* x = dynamic_cast<const Excecao*>(&e)) return x->message();
    if (auto* d = dynamic_cast<const kapro::db::DbError*>(&e)) return d->message();
    return QString::fromUtf8(e.what());
}
