#pragma once

#include "forms/TratamentoExcecao.h"

#include <QApplication>

// The library's application object when the host has none. Every exception that escapes an
// event handler, slot or timer of the library ends here and goes to the installed handler
// (the error window); a silent abort ends quietly.
class AplicacaoBiblioteca : public QApplication {
public:
    AplicacaoBiblioteca(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};
