#pragma once

// The real windows of the dialogs seam (a real modal loop, the seam's own key handling) with
// what was shown recorded, each window answered by a key as the operator answers it: the key
// that opened the window (pressed by the test, not released) is released over it, then the
// answer pressed in the window once it is on screen, and released (after repeating a moment,
// held down) wherever the focus is once the window has closed.

#include "platform/ui/RealDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <vector>

class DialogosReais : public kapro::ui::Dialogs {
public:
    explicit DialogosReais(kapro::ui::Dialogs* volta = nullptr) : volta_(volta) { kapro::ui::setDialogs(this); }
    ~DialogosReais() override { kapro::ui::setDialogs(volta_); }

    int messageBox(const kapro::ui::Shown& what, QWidget* parent) override {
        shown.push_back(what);
        responde();
        return real_.messageBox(what, parent);
    }
    int execModal(QDialog* dialog, const kapro::ui::Shown& what) override {
        shown.push_back(what);
        responde();
        return real_.execModal(dialog, what);
    }
    void playSound(const QString&) override {}
    void beep() override {}

    std::vector<kapro::ui::Shown> shown;
    // Windows answered so far, the rest of their key included.
    size_t respondidas() const { return respondidas_; }
    // The key that answers every window.
    Qt::Key tecla = Qt::Key_Return;
    // Windows past this many are closed without a key, so a loop of messages ends the test
    // (which then fails on the count) instead of hanging it.
    size_t limite = 4;

private:
    void responde() {
        const size_t vez = shown.size();
        QPointer<QWidget> janelaAtras = QApplication::activeWindow();
        auto* espera = new QTimer;
        espera->setInterval(10);
        QObject::connect(espera, &QTimer::timeout, [this, espera, vez, janelaAtras] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            espera->stop();
            espera->deleteLater();
            if (vez > limite) {
                ++respondidas_;
                static_cast<QDialog*>(modal)->reject();
                return;
            }
            QPointer<QWidget> atras = janelaAtras;
            QApplication::setActiveWindow(modal);
            QWidget* alvo = modal->focusWidget() ? modal->focusWidget() : modal;
            // The finger lifted from the key that opened the window (the test presses it without
            // releasing it), then the key that answers.
            QTest::keyRelease(alvo, tecla);
            QTest::keyPress(alvo, tecla);
            // The rest of the key reaches whatever has the focus once the window is gone.
            QPointer<QWidget> janela = modal;
            auto* solta = new QTimer;
            solta->setInterval(10);
            QObject::connect(solta, &QTimer::timeout, [this, solta, janela, atras] {
                if (janela && janela->isVisible()) return;
                solta->stop();
                solta->deleteLater();
                // The window behind is active again, as the window manager makes it.
                if (atras && atras->isVisible()) QApplication::setActiveWindow(atras);
                ++respondidas_;
                QWidget* foco = QApplication::focusWidget();
                if (!foco) foco = QApplication::activeWindow();
                if (!foco) return;
                QKeyEvent repete(QEvent::KeyPress, tecla, Qt::NoModifier, "\r", true);
                QApplication::sendEvent(foco, &repete);
                if ((foco = QApplication::focusWidget())) QTest::keyRelease(foco, tecla);
            });
            solta->start();
        });
        espera->start();
    }

    kapro::ui::RealDialogs real_;
    size_t respondidas_ = 0;
    kapro::ui::Dialogs* volta_;
};
