/*
 * Shows the real windows behind the Dialogs interface. Both modal paths run inside comTeclaModal,
 * so the rest of the key that closes a box or dialog never reaches the window behind.
 */
#include "RealDialogs.h"

#include "TeclaModal.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSoundEffect>
#include <QUrl>

namespace kapro::ui {

int RealDialogs::messageBox(const Shown& what, QWidget* parent) {
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(what.title);
    box.setText(QString(what.text).replace('\r', '\n'));
    if (what.icon == "erro") box.setIcon(QMessageBox::Critical);
    else if (what.icon == "aviso") box.setIcon(QMessageBox::Warning);
    else if (what.icon == "pergunta") box.setIcon(QMessageBox::Question);
    else if (what.icon == "informacao") box.setIcon(QMessageBox::Information);
    // A box given no buttons still gets an OK, so it can be closed.
    const QStringList buttons = what.buttons.isEmpty() ? QStringList{"OK"} : what.buttons;
    QList<QPair<QAbstractButton*, int>> map;
    for (const QString& caption : buttons) {
        const int r = resultOfButton(caption);
        // Captions meaning Cancel or No take the reject role. Every other caption takes the accept
        // role, including one that names no standard answer.
        QPushButton* b = box.addButton(caption, r == mrCancel || r == mrNo ? QMessageBox::RejectRole
                                                                           : QMessageBox::AcceptRole);
        map.append({b, r});
    }
    comTeclaModal(&box, [&box] { return box.exec(); });
    // The answer is the result recorded for the clicked button. When no listed button was clicked,
    // the answer is mrCancel.
    for (const auto& [button, result] : map)
        if (box.clickedButton() == button) return result;
    return mrCancel;
}

int RealDialogs::execModal(QDialog* dialog, const Shown&) {
    return comTeclaModal(dialog, [dialog] { return dialog->exec(); });
}

void RealDialogs::playSound(const QString& file) {
    // One player reused; a missing audio device only makes it silent, never blocks.
    static QSoundEffect* player = nullptr;
    // Created once, parented to the application object, and reused for each sound; each call
    // replaces the previous source.
    if (!player) player = new QSoundEffect(QApplication::instance());
    player->setSource(QUrl::fromLocalFile(file));
    player->play();
}

void RealDialogs::beep() { QApplication::beep(); }

} // namespace kapro::ui
