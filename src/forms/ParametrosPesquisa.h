#pragma once

#include "ComandoPesquisa.h"

#include <QString>

// What a caller of the report look-up window fills in before Open.
struct TParametrosPesquisa {
    QString Sql;
    int ResultField = 1;        // 1-based column whose values Open returns
    int DefaultField = 2;       // 1-based column preselected for searching
    int DefaultOperator = 3;    // 1-based position in the operator list
    QString nomeCampoAtivo;     // column of the active/inactive filter; "ATIVO" when empty and the statement names it
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;  // check boxes bound to the statement's column SEL
    bool EscondeCheckAtivoInativo = false; // no active/inactive filter
};
