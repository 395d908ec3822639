#pragma once

// Sending the graphic files (GRF) that label layouts print to a label printer, one by one,
// each with its outcome and, when sent, its row in the send log.

#include <QList>
#include <QString>
#include <QStringList>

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
ResultadoEnvioGrf EnviaArquivosGrf(QList<ArquivoGrf>& arquivos, const QString& porta, const QString& estacao,
                                   kapro::io::SaidaImpressora& saida);
