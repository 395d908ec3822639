#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace kapro::ui {

// Modal results as the windows compare them.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// What a window put in front of the operator; tests read it back.
struct Shown {
    QString kind;          // "caixa" (system message box), "padrao", "estacao", "erro", "janela"
    QString title;
    QString text;
    QString secondLine;
    int fontSize = 0;
    QString color;         // text colour name, empty for the window's own
    QStringList buttons;   // the visible buttons, as captioned
    bool sound = false;    // the error sound went with it
    QString icon;          // "aviso", "erro", "informacao", "pergunta" for message boxes
};

// Every message box, standard message, station message, error window and modal dialog goes
// through here. The station shows real windows; tests install an answerer that records what
// was shown and answers as scripted, so nothing ever waits on a modal window.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A system message box; returns the modal result of the button pressed.
    virtual int messageBox(const Shown& what, QWidget* parent) = 0;
    // Runs one of our windows modally; `what` describes it for the record.
    virtual int execModal(QDialog* dialog, const Shown& what) = 0;
    // Plays a wave file without waiting for it (the sounds module checks it exists).
    virtual void playSound(const QString& file) = 0;
    virtual void beep() = 0;
};

Dialogs& dialogs();
// Installs an answerer (not owned); nullptr goes back to real windows.
void setDialogs(Dialogs* d);

// The modal result of a button by its caption ("&OK", "&Sim", "Cancela", ...); mrNone when
// the caption names no standard answer.
int resultOfButton(const QString& caption);

// Shortcuts for the common message boxes.
int messageBox(const QString& text, const QString& title, const QStringList& buttons, const QString& icon,
               QWidget* parent = nullptr);
int execModal(QDialog* dialog, const Shown& what = {});

} // namespace kapro::ui
