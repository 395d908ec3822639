#pragma once

#include <QString>

#include <stdexcept>

// A plain failure with a message for the operator, raised by the station's own rules.
class Excecao : public std::runtime_error {
public:
    explicit Excecao(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// The station's silent abort: a handler that has already shown its refusal stops here, and
// nothing further is shown. It never reaches the error window.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// The text of any exception, as the error window and the logs show it.
QString textoExcecao(const std::exception& e);
