#pragma once

#include <QString>

#include <stdexcept>

namespace kapro::io {

// A label that did not reach its printer. The stage says which of the station's messages
// applies (opening the output, sending, closing); the detail says why in the operator's words.
class ErroSaida : public std::runtime_error {
public:
    enum class Etapa { Abertura, Envio, Fechamento };

    ErroSaida(Etapa etapa, const QString& detalhe)
        : std::runtime_error(detalhe.toUtf8().toStdString()), etapa_(etapa), detalhe_(detalhe) {}

    Etapa etapa() const { return etapa_; }
    QString detalhe() const { return detalhe_; }

private:
    Etapa etapa_;
    QString detalhe_;
};

} // namespace kapro::io
