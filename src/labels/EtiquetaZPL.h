#pragma once

// Template layouts (NOVO_LAYOUT = 1): the layout's statement is run with the job's values and
// every row it returns becomes one label, the ZPL template of the station's printer resolution
// with the row's values in its markers (ModeloZpl.h), sent to the port.

#include "ParametrosEtiqueta.h"

#include "common/Excecoes.h"
#include "common/U_KAPRO.h"

#include <QString>

class SaidaImpressora;

// The output refused a label: its message is the output's own.
class FalhaEnvioEtiqueta : public Excecao {
public:
    using Excecao::Excecao;
};

// The layout's statement returned no row for the job, so there was no label to print. The
// message lists the statement's parameters with their values.
class EtiquetaSemDados : public Excecao {
public:
    using Excecao::Excecao;
};

// "Etiqueta não impressa, faça a pesagem novamente.Layout (ID) ! Parametros: NAME = value\r...
// Total parametros: N" for the statement's parameters as bound.
namespace kapro::db {
class Query;
}
QString MensagemSemDados(double idLayout, kapro::db::Query& q);

// Renders the template layout IdLayout for each row of its statement and sends every label
// through saida.EnviaTextoImpressora, recording the layout's use after each label sent.
// SqlFixa replaces the layout's statement and Resolucao the station's resolution code ("1"
// 203, "2" 300, "3" 600 dpi) when not empty; the station's code is read from its parameter
// row (KAPRO_PCP.PARAMETRO_BALANCA, station matched in upper case, session's company), "1"
// when it has none. Every statement runs on the database component `baseDados`.
//
// Raises, in the order of the checks: layout not found, empty statement, empty template of the
// resolution, a resolution code other than 1, 2 or 3, a parameter the list does not have
// ("não previsto"), a value not of its type; then whatever the database raises,
// EtiquetaSemDados when the statement returns no row, Excecao when a value cannot be placed
// safely (ModeloZpl.h), FalhaEnvioEtiqueta when the output refuses a label. `enviadas` (when
// given) counts the labels that reached the output, also when it raises.
bool ImprimeEtiquetaZPL(const TParametrosEtiquetaList& Parametros, const QString& Porta, const QString& SqlFixa,
                        const QString& Resolucao, double IdLayout, SaidaImpressora& saida,
                        const QString& baseDados = BancoPrincipal, int* enviadas = nullptr);
