/*
 * The bar-code reader's serial channel is opened here. Its settings come from the station row or
 * from PORT.INI, the channel is pointed at the reader section, and the packet strings are set
 * before the port is opened.
 */
#include "LeitorSerial.h"

bool ConectaLeitorSerial(CanalBalanca& canal, LeitorPacotes& pacotes, const TParametrizacaoPeriferico& p,
                         const ResolvePorta& resolve, const QString& arquivoPortas, QString* aviso) {
    if (p.TipoLeitor != "S") return false;
    ConfiguracaoSerial c = ConfiguracaoSerialLeitor(p);
    if (!p.Parametrizado)
        c = ArquivoPortas(arquivoPortas)
                .Le(ArquivoPortas::SecaoLeitor())
                .value_or(ConfiguracaoSerial::PadraoLeitor());
    canal.setLeitor(true);
    canal.guardaConfiguracaoEm(arquivoPortas, ArquivoPortas::SecaoLeitor());
    pacotes.Configura(p.StringInicioLeitor.toLatin1(), p.StringFimLeitor.toLatin1());
    // The name is resolved after the settings are chosen, so a port taken from PORT.INI is mapped
    // too.
    const QString dispositivo = resolve ? resolve(c.porta) : c.porta;
    return canal.abreSerial(dispositivo, c, aviso);
}
