/*
 * Every dialog call goes through one global Dialogs: the one set with setDialogs, otherwise a
 * static RealDialogs. Message boxes are described as Shown records of kind "caixa" and passed to
 * it.
 */
#include "Dialogs.h"

#include "RealDialogs.h"

namespace kapro::ui {

namespace {
// This pointer is not owned: whoever sets it must keep it alive until it is reset.
Dialogs* current = nullptr;
} // namespace

Dialogs& dialogs() {
    static RealDialogs real;
    // Calling setDialogs(nullptr) returns to the real dialogs.
    return current ? *current : real;
}

void setDialogs(Dialogs* d) { current = d; }

int resultOfButton(const QString& caption) {
    // The '&' accelerator marks are removed, so "&Sim" matches "Sim" (case is ignored).
    const QString c = QString(caption).remove('&');
    static const QList<QPair<QString, int>> respostas{
        {"OK", mrOk},       {"Cancelar", mrCancel}, {"Cancela", mrCancel}, {"Sim", mrYes},
        {"Não", mrNo},      {"Abortar", mrAbort},   {"Repetir", mrRetry},  {"Ignorar", mrIgnore},
    };
    for (const auto& [texto, resultado] : respostas)
        if (c.compare(texto, Qt::CaseInsensitive) == 0) return resultado;
    // A caption that is not listed gives mrNone.
    return mrNone;
}

int messageBox(const QString& text, const QString& title, const QStringList& buttons, const QString& icon,
               QWidget* parent) {
    Shown s;
    s.kind = "caixa";
    s.title = title;
    s.text = text;
    s.buttons = buttons;
    s.icon = icon;
    return dialogs().messageBox(s, parent);
}

int execModal(QDialog* dialog, const Shown& what) { return dialogs().execModal(dialog, what); }

} // namespace kapro::ui
