#pragma once

// The station's serial bar-code reader (ConectaLeitorSerial): its port opened with the
// station's settings, or as PORT.INI last kept them when the station has no settings row, and
// its packet reader cut by the reader's start and stop strings.

#include "CanalBalanca.h"
#include "DeteccaoPorta.h"
#include "LeitorPacotes.h"

// Does nothing unless the reader type is serial ('S'). False with the warning text when the
// port is missing; the channel keeps its settings in `arquivoPortas` when it closes.
bool ConectaLeitorSerial(CanalBalanca& canal, LeitorPacotes& pacotes, const TParametrizacaoPeriferico& p,
                         const ResolvePorta& resolve, const QString& arquivoPortas, QString* aviso);
