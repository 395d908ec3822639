/*
 * Wraps every event dispatch. An Abort ends quietly, other standard exceptions go to trataExcecao,
 * and in both cases the event reports unhandled.
 */
#include "AplicacaoBiblioteca.h"

#include "common/Excecoes.h"

bool AplicacaoBiblioteca::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Abort&) {
        return false;
    } catch (const std::exception& e) {
        trataExcecao(e);
        return false;
    }
}
