#pragma once

#include <QString>

namespace kapro::ui {

// The system clipboard, text only.
void copiaTexto(const QString& texto);
QString textoCopiado();

} // namespace kapro::ui
