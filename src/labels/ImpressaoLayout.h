#pragma once

// ImprimeLayout: the print of one label of a job by its primary or secondary layout, as the
// label thread runs it. It chooses the layout, binds the job's values to the layout's
// statement, renders the label (template or classic), hands it to the printer output and
// reports every failure to the operator through the thread.
//
// The promise it keeps: a label is printed, or the operator sees why and the stored label is
// taken back (CancelaImpressao with its numbered reason), except that a label that has already
// reached the printer is never taken back:
//   "02-" + message   the layout's statement returned no row
//   "03-" + message   the layout could not be composed (not found, inactive, no fields, SQL,
//                     masks, values that do not fit, nothing to print, file errors)
//   "04-Falha na impressão"   the output refused the label
// A secondary layout never takes back: the primary label is already on the box.

#include "ParametrosEtiqueta.h"

#include "common/U_KAPRO.h"

#include <QString>
#include <QVariant>

class ContextoImpressaoLayout;
class SaidaImpressora;

struct PedidoLayout {
    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;
    QString sqlFixaImpressao;  // used instead of the layout's statement when not blank
    QString portaImpressora;
    // The job's values by the names of ParametrosPrevistos() (NUMERO_CAIXA also names the
    // classic work file); a name missing from the list is Null. When a statement uses them and
    // the list does not carry them, DATA is DATA_PRODUCAO's value and MAQUINA, CODIGO_EMPRESA,
    // EMPRESA and EMPRESA_CONECTADA are looked up (each once per print).
    TParametrosEtiquetaList parametros;
    // For CODIGO_EMPRESA / EMPRESA: the company of the production line when it is not 0, else
    // codigoEmpresa (classic layouts also fall back to codigoEmpresa when the line has none).
    double idLinhaProducao = 0;
    QVariant codigoEmpresa;
    // Database component of every statement (the thread's), and the folder of classic work
    // files (empty: the station's own, PastaTrabalhoPadrao(); either is made owner-only).
    QString baseDados = BancoPrincipal;
    QString pastaTrabalho;
};

struct ResultadoLayout {
    bool impressa = false;   // printed, or a secondary print asked for with no secondary layout
    bool devolvida = false;  // the engine took the stored label back (CancelaImpressao)
};

// Prints the job's primary (secundario false) or secondary layout. Messages and take-backs go
// through `contexto`, bytes through `saida`. A layout id that does not exist shows
// "Verifique a existência do Layout Informado(ID)!", takes the label back (primary) and then
// raises Abort: the job ends there.
ResultadoLayout ImprimeLayout(bool secundario, const PedidoLayout& pedido, ContextoImpressaoLayout& contexto,
                              SaidaImpressora& saida);
