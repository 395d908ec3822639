#pragma once

#include <QObject>
#include <QSet>

namespace kapro::ui {

// The key that answers a modal window belongs to that window. What is left of it once the
// window has closed (its release, the repeats of a key still held down) must never reach the
// window behind: Enter there would confirm the field again and show the same message again.
// Created before the modal window runs and told when it has closed; it then eats the rest of
// each key still down (its repeats; its release reaches the window behind itself, never one of
// its fields) and goes away once they are released (or pressed afresh).
class TeclaModal : public QObject {
public:
    // `janela`: the modal window; once it is hidden it has closed, even before its loop ends.
    explicit TeclaModal(QObject* janela);
    // The modal window has closed.
    void janelaFechada();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void termina();
    QSet<int> pressionadas_;
    bool fechada_ = false;
    bool reenviando_ = false;
    bool retornou_ = false;
    bool terminada_ = false;
    QObject* janela_;
};

// Runs `modal` (which shows a modal window and returns its answer) with the rest of its
// closing key kept from the windows behind.
template <typename F> auto comTeclaModal(QObject* janela, F modal) {
    auto* guarda = new TeclaModal(janela);
    struct Fim {
        TeclaModal* g;
        ~Fim() { g->janelaFechada(); }
    } fim{guarda};
    return modal();
}

} // namespace kapro::ui
