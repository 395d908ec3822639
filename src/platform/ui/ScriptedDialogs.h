#pragma once

#include "Dialogs.h"

#include <deque>
#include <functional>
#include <vector>

namespace kapro::ui {

// An answerer for tests and tools: records every message, window and sound, and answers from
// a script instead of waiting for a person. An answer is either a modal result or a function
// that drives the window (shown modelessly) and returns its result. With the script empty,
// a message or window answers its first visible button, a window without buttons Cancel.
class ScriptedDialogs : public Dialogs {
public:
    using Driver = std::function<int(QDialog*)>;

    ScriptedDialogs();   // installs itself
    ~ScriptedDialogs() override; // goes back to real windows

    // A driver that shows the window as the operator would see it (its show handlers run),
    // makes it the active window, lets `act` work on it and answers what the window answered.
    static Driver showing(std::function<void(QDialog*)> act);

    void answer(int modalResult) { script_.push_back({modalResult, {}}); }
    void answer(Driver driver) { script_.push_back({mrNone, std::move(driver)}); }

    int messageBox(const Shown& what, QWidget* parent) override;
    int execModal(QDialog* dialog, const Shown& what) override;
    void playSound(const QString& file) override { sounds.push_back(file); }
    void beep() override { sounds.push_back("beep"); }

    std::vector<Shown> shown;
    std::vector<QString> sounds;
    // The text of the last thing shown, empty when nothing was.
    QString lastText() const { return shown.empty() ? QString() : shown.back().text; }

private:
    struct Answer {
        int result;
        Driver driver;
    };
    std::deque<Answer> script_;
};

} // namespace kapro::ui
