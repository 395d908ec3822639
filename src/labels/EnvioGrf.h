#pragma once

// Sending the graphic files (GRF) that label layouts print to a label printer, one by one,
// each with its outcome and, when sent, its row in the send log.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kapro::io {
class SaidaImpressora;
}

// One file of the sending list, as the sending dialog shows it.
struct ArquivoGrf {
    double idArquivosGrf = 0;
    QString nomeArquivo;
    QString descricaoPacote;
    bool selecionado = true;
    QString status;
};

struct ResultadoEnvioGrf {
    QStringList linhas; // one line per file, for the dialog's memo
    int falhas = 0;
    bool portaInvalida = false; // "GENERIC": nothing was sent
};

// Sends the selected files in order to `porta`; a file that fails does not stop the others.
// A file sent is unselected (sending again sends only those that failed) and logged in
// KAPRO_PCP.ARQUIVOS_GRF_IMPRESSAO with the station and the port.
//
// Each file's bytes go out as a label job's do: on a thread of their own, holding the
// process-wide port lock (TravaPortaImpressora), so they never land in the middle of a label
// on the same printer; meanwhile the calling (UI) thread keeps answering its events, but not
// the operator's input, so the window stays drawn and a label job waiting for it gets its
// answer. The database work stays on the calling thread.
ResultadoEnvioGrf EnviaArquivosGrf(QList<ArquivoGrf>& arquivos, const QString& porta, const QString& estacao,
                                   kapro::io::SaidaImpressora& saida);

// The same with the bytes handed to `envia` (raising kapro::io::ErroSaida or any exception on
// failure), under the same lock and thread.
using EnviaBytesPorta = std::function<void(const QByteArray& dados, const QString& porta)>;
ResultadoEnvioGrf EnviaArquivosGrf(QList<ArquivoGrf>& arquivos, const QString& porta, const QString& estacao,
                                   const EnviaBytesPorta& envia);
