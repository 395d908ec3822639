#include "TeclaModal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

namespace kapro::ui {

TeclaModal::TeclaModal(QObject* janela) : QObject(QCoreApplication::instance()), janela_(janela) {
    QCoreApplication::instance()->installEventFilter(this);
}

void TeclaModal::janelaFechada() {
    fechada_ = true;
    retornou_ = true;
    janela_ = nullptr;
    if (pressionadas_.isEmpty()) termina();
}

void TeclaModal::termina() {
    // Never before the modal window has returned: its caller still holds this watch.
    if (!retornou_ || terminada_) return;
    terminada_ = true;
    QCoreApplication::instance()->removeEventFilter(this);
    deleteLater();
}

bool TeclaModal::eventFilter(QObject* o, QEvent* e) {
    if (reenviando_ || terminada_) return false;
    const QEvent::Type tipo = e->type();
    if (o == janela_ && (tipo == QEvent::Hide || tipo == QEvent::Destroy)) {
        // Hidden: closed for the keys, though its loop may still be ending.
        fechada_ = true;
        return false;
    }
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::ShortcutOverride) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    const int tecla = k->key();
    if (!fechada_) {
        // While the window runs: which keys are down. A key going round its window's parents
        // comes by more than once; the set does not mind.
        if (tipo == QEvent::KeyPress) pressionadas_.insert(tecla);
        else if (tipo == QEvent::KeyRelease && !k->isAutoRepeat()) pressionadas_.remove(tecla);
        return false;
    }
    if (!pressionadas_.contains(tecla)) return false;
    if (tipo != QEvent::KeyRelease && !k->isAutoRepeat()) {
        // Pressed afresh (or its short-cut check first): it was released where this watch did
        // not see it, and this key is a new one.
        if (tipo == QEvent::KeyPress) {
            pressionadas_.remove(tecla);
            if (pressionadas_.isEmpty()) termina();
        }
        return false;
    }
    if (tipo == QEvent::KeyRelease && !k->isAutoRepeat()) {
        pressionadas_.remove(tecla);
        // The window behind learns that the key is up (a window that watches its keys keeps
        // the key it is handling until then), but none of its fields gets it.
        if (QWidget* janela = QApplication::activeWindow()) {
            QKeyEvent solta(QEvent::KeyRelease, tecla, k->modifiers(), k->text());
            reenviando_ = true;
            QCoreApplication::sendEvent(janela, &solta);
            reenviando_ = false;
        }
        if (pressionadas_.isEmpty()) termina();
    }
    // A repeat (or its short-cut check), or the release: the key is spent.
    return true;
}

} // namespace kapro::ui
