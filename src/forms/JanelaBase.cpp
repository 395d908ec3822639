#include "JanelaBase.h"

#include "TratamentoExcecao.h"
#include "common/Excecoes.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

JanelaBase::JanelaBase(QWidget* parent) : QDialog(parent) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

JanelaBase::~JanelaBase() {
    if (vigiando_ && qApp) qApp->removeEventFilter(this);
}

void JanelaBase::setKeyPreview(bool ligado) {
    keyPreview_ = ligado;
    vigiaTeclas();
}

void JanelaBase::vigiaTeclas() {
    const bool vigiar = keyPreview_ && isVisible();
    if (vigiar == vigiando_ || !qApp) return;
    vigiando_ = vigiar;
    if (vigiar)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool JanelaBase::teclaPrevia(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    QChar tecla(13);
    FormKeyPress(tecla);
    return tecla.isNull();
}

bool JanelaBase::eventFilter(QObject* o, QEvent* e) {
    // A key begun while a drop-down list was open stays that list's key (the list closes itself
    // while the key is still going round) until the key is released or another one begins.
    if (e->type() == QEvent::ShortcutOverride) {
        const auto instante = static_cast<QKeyEvent*>(e)->timestamp();
        if (QApplication::activePopupWidget()) {
            teclaDeLista_ = true;
            instanteTeclaDeLista_ = instante;
        } else if (instante != instanteTeclaDeLista_) {
            teclaDeLista_ = false;
        }
    }
    if (e->type() == QEvent::KeyRelease) {
        teclaDeLista_ = false;
        // Only this window's own keys end the key being handled: keys typed into a dialog that
        // its short cut opened must not let that short cut's key run again once it climbs to
        // the parents.
        if (o->isWidgetType() && static_cast<QWidget*>(o)->window() == this) teclaTratada_ = nullptr;
    }
    if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (w->window() != this) return false;
    // An open drop-down list owns the keys (Esc closes the list, never the window), also those
    // it hands on to its combo box.
    if (QApplication::activePopupWidget()) return false;
    // Only the first delivery, to the focused control: a key nobody takes climbs to the parents
    // as the same event, and must not run the window's short cut again at each level. Nor again
    // when its short cut showed another window, whose own key watch comes first in the list the
    // application is still going through.
    const int codigo = static_cast<QKeyEvent*>(e)->key();
    if (e == teclaTratada_ && codigo == codigoTeclaTratada_) return false;
    QWidget* foco = focusWidget();
    if (foco ? w != foco : w != this) return false;
    teclaTratada_ = e;
    codigoTeclaTratada_ = codigo;
    return teclaPrevia(static_cast<QKeyEvent*>(e));
}

void JanelaBase::centraliza() {
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!tela) return;
    QRect r = frameGeometry();
    r.moveCenter(tela->availableGeometry().center());
    move(r.topLeft());
}

void JanelaBase::setVisible(bool visivel) {
    if (visivel && !isVisible()) FormShow();
    QDialog::setVisible(visivel);
    vigiaTeclas();
}

void JanelaBase::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!centralizada_) {
        centraliza();
        centralizada_ = true;
    }
}

void JanelaBase::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // Dismissing the error of the last activation activates this window again: that is not the
    // operator coming back, and running the handler again would show the same error for ever.
    if (erroNaAtivacao_) {
        erroNaAtivacao_ = false;
        return;
    }
    try {
        FormActivate();
    } catch (const Abort&) {
    } catch (const std::exception& ex) {
        erroNaAtivacao_ = true;
        trataExcecao(ex);
    }
}

void JanelaBase::closeEvent(QCloseEvent* e) {
    bool podeFechar = true;
    FormClose(podeFechar);
    if (!podeFechar) return e->ignore();
    fechandoPelaJanela_ = true;
    QDialog::closeEvent(e);
    fechandoPelaJanela_ = false;
}

void JanelaBase::done(int resultado) {
    if (!fechandoPelaJanela_) {
        bool podeFechar = true;
        FormClose(podeFechar);
        if (!podeFechar) return;
    }
    QDialog::done(resultado);
}

void JanelaBase::reject() { done(kapro::ui::mrCancel); }
