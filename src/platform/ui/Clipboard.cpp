/*
 * Text on the application clipboard; with no clipboard object, copying does nothing and reading
 * gives an empty string.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kapro::ui {

void copiaTexto(const QString& texto) {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(texto);
}

QString textoCopiado() {
    QClipboard* c = QGuiApplication::clipboard();
    return c ? c->text() : QString();
}

} // namespace kapro::ui
