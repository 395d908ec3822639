#include "ScriptedDialogs.h"

#include <QDialog>

namespace kapro::ui {

ScriptedDialogs::ScriptedDialogs() { setDialogs(this); }

ScriptedDialogs::~ScriptedDialogs() { setDialogs(nullptr); }

int ScriptedDialogs::messageBox(const Shown& what, QWidget*) {
    shown.push_back(what);
    if (!script_.empty()) {
        const int r = script_.front().result;
        script_.pop_front();
        return r;
    }
    const QString first = what.buttons.isEmpty() ? QString("OK") : QString(what.buttons.front()).remove('&');
    if (first == "Sim") return mrYes;
    if (first == "Não") return mrNo;
    if (first.startsWith("Cancel")) return mrCancel;
    return mrOk;
}

int ScriptedDialogs::execModal(QDialog* dialog, const Shown& what) {
    Shown s = what;
    if (s.kind.isEmpty()) s.kind = "janela";
    if (s.title.isEmpty() && dialog) s.title = dialog->windowTitle();
    shown.push_back(s);
    Answer a{mrCancel, {}};
    if (!script_.empty()) {
        a = std::move(script_.front());
        script_.pop_front();
    }
    if (a.driver) return a.driver(dialog);
    if (dialog) dialog->setResult(a.result);
    return a.result;
}

} // namespace kapro::ui
