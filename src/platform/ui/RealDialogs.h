#pragma once

#include "Dialogs.h"

namespace kapro::ui {

// The real windows: QMessageBox, QDialog::exec, Qt's sound player.
class RealDialogs : public Dialogs {
public:
    int messageBox(const Shown& what, QWidget* parent) override;
    int execModal(QDialog* dialog, const Shown& what) override;
    void playSound(const QString& file) override;
    void beep() override;
};

} // namespace kapro::ui
