/*
 * Opens the station's serial bar-code reader for a dialog, sets the default code ending and warns
 * when the port stays closed.
 */
#include "LeitorCodigos.h"

#include "platform/ui/Dialogs.h"
#include "weighing/MensagensBalanca.h"

bool AbreLeitorCodigos(CanalBalanca& canal, LeitorPacotes& pacotes, const TParametrizacaoPeriferico& p,
                       const ResolvePorta& resolve, const QString& arquivoPortas, QWidget* pai) {
    if (p.TipoLeitor != "S") return false;
    QString aviso;
    const bool aberto = ConectaLeitorSerial(canal, pacotes, p, resolve, arquivoPortas, &aviso);
    // The CR LF ending is set whether or not the port opened, and only when both start and end
    // strings are blank.
    if (p.StringInicioLeitor.isEmpty() && p.StringFimLeitor.isEmpty()) pacotes.Configura({}, "\r\n");
    if (!aberto && !aviso.isEmpty())
        kapro::ui::messageBox(aviso, MensagensBalanca::TituloAdvertencia(), {"OK"}, "aviso", pai);
    return aberto;
}
