#pragma once

// The bar-code reader a reading dialog opens for itself: the station's serial reader.

#include "weighing/LeitorSerial.h"

class QWidget;

// Does nothing unless the station's reader is serial. Codes end with CR LF unless the reader's
// settings say otherwise; a missing port is a warning over `pai`, and the dialog still works
// with typed codes. True when the port is open.
bool AbreLeitorCodigos(CanalBalanca& canal, LeitorPacotes& pacotes, const TParametrizacaoPeriferico& p,
                       const ResolvePorta& resolve, const QString& arquivoPortas, QWidget* pai);
