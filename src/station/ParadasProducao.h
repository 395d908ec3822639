#pragma once

// The production stops of a work station in the database: the open stop, the active order a
// stop is booked to, registering and closing a stop. No window here.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// One row of KAPRO_PCP.CONTROLE_PARADA_PRODUCAO as the stop window shows it.
struct ParadaProducao {
    double id = 0;
    double idLinhaProducao = 0;
    double idTabelaPcp = 0;
    QString estacaoTrabalho;
    QDateTime inicio;
    QString operador;
    QString descricaoLinha;
    QString descricaoEstacao;
};

// The order and line a stop is booked to: the newest label of this terminal and line on an
// order still open.
struct OrdemAtivaParada {
    int codigoEmpresa = 0;
    double idLinhaProducao = 0;
    double idTabelaPcp = 0;
    QString descricaoLinha;
};

namespace paradas {

// Stops of the production-output station (the production-input program's are 0).
inline constexpr int OrigemSaidaProducao = 1;

// Idle time before a stop starts by itself: TEMPO_OCIOSO_CTRL_PARADAS minutes of the company,
// 30 s when it is empty or not above 0.
int intervaloOciosoMs(const QVariant& empresa);
// The production day now, by the server's clock and the company's start hour, read at once.
QDate diaProducaoAtual(const QVariant& empresa);

std::optional<ParadaProducao> paradaAberta(const QString& estacao);
// The open stop taken over by the user logged in now (written at once).
void retoma(ParadaProducao& parada);
// With idTabelaPcp 0 the labels of the production day count, else those of that order.
std::optional<OrdemAtivaParada> ordemAtiva(const QString& terminal, double idLinhaProducao, double idTabelaPcp,
                                           const QDate& diaProducao);
// Inserts the stop; raises when the station has a stop open already (one open stop per station).
ParadaProducao registra(const QString& terminal, const QDateTime& inicio, const OrdemAtivaParada& ordem,
                        const QVariant& empresa);
// Ends the stop now (server time) with its reason; raises when it cannot be written.
void encerra(const ParadaProducao& parada, double idMotivo);

} // namespace paradas
