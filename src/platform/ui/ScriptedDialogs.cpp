/*
 * Records each message and window in `shown` and answers from the front of script_, falling back
 * to the first visible button. The constructor installs the object as the global dialogs and the
 * destructor restores real windows, so its lifetime bounds the scripted period.
 */
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>

namespace kapro::ui {

ScriptedDialogs::ScriptedDialogs() { setDialogs(this); }

ScriptedDialogs::Driver ScriptedDialogs::showing(std::function<void(QDialog*)> act) {
    return [act = std::move(act)](QDialog* d) {
        // show() instead of exec() keeps the test running. processEvents lets the show handlers
        // run before `act` works on the window.
        d->show();
        QApplication::setActiveWindow(d);
        QApplication::processEvents();
        act(d);
        return d->result();
    };
}

ScriptedDialogs::~ScriptedDialogs() { setDialogs(nullptr); }

namespace {
// The answer of a window's first visible button.
int firstButton(const QStringList& buttons, int none) {
    if (buttons.isEmpty()) return none;
    const int r = resultOfButton(buttons.front());
    // A first caption naming no standard answer counts as OK. For example, {"Imprimir", "Cancela"}
    // answers mrOk.
    return r == mrNone ? mrOk : r;
}
} // namespace

int ScriptedDialogs::messageBox(const Shown& what, QWidget*) {
    shown.push_back(what);
    if (!script_.empty()) {
        const int r = script_.front().result;
        script_.pop_front();
        return r;
    }
    return firstButton(what.buttons, mrOk);
}

int ScriptedDialogs::execModal(QDialog* dialog, const Shown& what) {
    Shown s = what;
    if (s.kind.isEmpty()) s.kind = "janela";
    if (s.title.isEmpty() && dialog) s.title = dialog->windowTitle();
    shown.push_back(s);
    // The default answer is the first button, or mrCancel when the window lists no buttons.
    Answer a{firstButton(what.buttons, mrCancel), {}};
    if (!script_.empty()) {
        a = std::move(script_.front());
        script_.pop_front();
    }
    if (a.driver) return a.driver(dialog);
    // The result is also set on the dialog, so code that reads dialog->result() sees the scripted
    // answer.
    if (dialog) dialog->setResult(a.result);
    return a.result;
}

} // namespace kapro::ui
