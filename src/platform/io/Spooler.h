#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kapro::io {

// A job handed to the print spooler (CUPS; its server as CUPS_SERVER or the client settings say).
struct TrabalhoSpooler {
    QString destino;
    int id = 0;
    bool valido() const { return id > 0; }
};

enum class EstadoTrabalho { Desconhecido, Pendente, Retido, Processando, Parado, Cancelado, Abortado, Concluido };

// The spooler's destinations in name order (letter case aside). Raises ErroSaida (opening)
// when the spooler does not answer.
QStringList destinosSpooler();
// The default destination, empty when there is none.
QString destinoPadrao();
// The first destination whose name contains `parte` in any letter case, empty when none does.
QString destinoComNome(const QString& parte);

// Sends `dados` as one raw job ("Spooler Document Name") and waits until the spooler reports
// it completed. A stopped queue refuses at once; a job cancelled or aborted by the spooler is a
// failure; a job not completed within `limiteMs` is cancelled and is a failure. Raises
// ErroSaida; returns the completed job. `criado` receives the job as soon as the spooler
// numbers it, also when the sending fails afterwards.
TrabalhoSpooler enviaSpooler(const QString& destino, const QByteArray& dados, int limiteMs,
                             TrabalhoSpooler* criado = nullptr);

EstadoTrabalho estadoTrabalho(const TrabalhoSpooler& trabalho);
// Cancels a job that has not printed yet. True when the job will not print (cancelled now or
// before, or aborted); false when it completed already or the spooler does not answer.
bool cancelaTrabalho(const TrabalhoSpooler& trabalho);

} // namespace kapro::io
