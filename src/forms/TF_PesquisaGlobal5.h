#pragma once

#include "PesquisaColunas.h"

// The station's look-up window: the rows of a caller's SELECT, narrowed by one column, and the
// value of one column of the row the operator chooses. A search that finds exactly one row
// chooses it at once.
class TF_PesquisaGlobal5 : public TF_PesquisaColunas {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    QPushButton* B_Localiza;
    QPushButton* B_Tabela;

    // ResultField, DefaultField and DefaultOperator are 1-based. The value of column ResultField
    // of the chosen row; Null when the operator cancels. The statement's ":NAME" parameters take
    // `Parametros`, bound.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField = {}, const ParametrosConsulta& Parametros = {});

    void B_LocalizaClick() { Pesquisa(); }
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
