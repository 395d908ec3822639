#pragma once

#include <exception>
#include <functional>

// Where exceptions that escape an event handler, slot or timer of the library go: the
// installed handler (the error window), or a plain message box when none is installed. A
// silent abort ends quietly.
using TratadorExcecao = std::function<void(const std::exception&)>;
// Installs the handler; an empty one restores the plain message box.
void instalaTratadorExcecao(TratadorExcecao tratador);
// Hands an exception to the installed handler, as an escaping one would be.
void trataExcecao(const std::exception& e);
