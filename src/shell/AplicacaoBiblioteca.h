#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The library's application object when the host has none. Every exception that escapes an
// event handler, slot or timer of the library ends here and goes to the installed handler
// (the error window); a silent abort ends quietly.
class AplicacaoBiblioteca : public QApplication {
public:
    AplicacaoBiblioteca(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

using TratadorExcecao = std::function<void(const std::exception&)>;
// Installs the handler for exceptions that escape event handlers; an empty one restores the default
// (a plain message box with the text).
void instalaTratadorExcecao(TratadorExcecao tratador);
// Hands an exception to the installed handler, as an escaping one would be.
void trataExcecao(const std::exception& e);
