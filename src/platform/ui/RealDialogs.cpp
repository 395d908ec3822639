#include "RealDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSoundEffect>
#include <QUrl>

namespace kapro::ui {

namespace {

int resultOf(const QString& caption) {
    QString c = caption;
    c.remove('&');
    if (c.compare("OK", Qt::CaseInsensitive) == 0) return mrOk;
    if (c.compare("Cancelar", Qt::CaseInsensitive) == 0 || c.compare("Cancela", Qt::CaseInsensitive) == 0) return mrCancel;
    if (c.compare("Sim", Qt::CaseInsensitive) == 0) return mrYes;
    if (c.compare("Não", Qt::CaseInsensitive) == 0) return mrNo;
    if (c.compare("Abortar", Qt::CaseInsensitive) == 0) return mrAbort;
    if (c.compare("Repetir", Qt::CaseInsensitive) == 0) return mrRetry;
    if (c.compare("Ignorar", Qt::CaseInsensitive) == 0) return mrIgnore;
    return mrNone;
}

} // namespace

int RealDialogs::messageBox(const Shown& what, QWidget* parent) {
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(what.title);
    box.setText(QString(what.text).replace('\r', '\n'));
    if (what.icon == "erro") box.setIcon(QMessageBox::Critical);
    else if (what.icon == "aviso") box.setIcon(QMessageBox::Warning);
    else if (what.icon == "pergunta") box.setIcon(QMessageBox::Question);
    else if (what.icon == "informacao") box.setIcon(QMessageBox::Information);
    const QStringList buttons = what.buttons.isEmpty() ? QStringList{"OK"} : what.buttons;
    QList<QPair<QAbstractButton*, int>> map;
    for (const QString& caption : buttons) {
        const int r = resultOf(caption);
        QPushButton* b = box.addButton(caption, r == mrCancel || r == mrNo ? QMessageBox::RejectRole
                                                                           : QMessageBox::AcceptRole);
        map.append({b, r});
    }
    box.exec();
    for (const auto& [button, result] : map)
        if (box.clickedButton() == button) return result;
    return mrCancel;
}

int RealDialogs::execModal(QDialog* dialog, const Shown&) { return dialog->exec(); }

void RealDialogs::playSound(const QString& file) {
    if (file.isEmpty() || !QFileInfo::exists(file)) return beep();
    // One player reused; a missing audio device only makes it silent, never blocks.
    static QSoundEffect* player = nullptr;
    if (!player) player = new QSoundEffect(QApplication::instance());
    player->setSource(QUrl::fromLocalFile(file));
    player->play();
}

void RealDialogs::beep() { QApplication::beep(); }

} // namespace kapro::ui
