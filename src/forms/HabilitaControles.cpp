#include "HabilitaControles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// Plain edits stay enabled but read-only, so their text can still be selected and copied.
bool ePlainEdit(QWidget* w) { return w->metaObject() == &QLineEdit::staticMetaObject; }

// Controls switched as a whole: other edits, buttons, radio and check boxes, date and spin
// edits, combo boxes and grids. Their inner parts are not visited.
bool eControle(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QPlainTextEdit*>(w) || w->property("kaproControle").toBool();
}

} // namespace

void HabilitaControles(QWidget* Container, bool Habilitar) {
    if (!Container) return;
    for (QObject* o : Container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        if (ePlainEdit(w))
            static_cast<QLineEdit*>(w)->setReadOnly(!Habilitar);
        else if (eControle(w))
            w->setEnabled(Habilitar);
        else
            HabilitaControles(w, Habilitar);
    }
}
