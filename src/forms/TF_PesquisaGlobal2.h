#pragma once

#include "PesquisaColunas.h"

// A look-up window of the same family: "Contendo" first among the operators, the search button
// B_Pesquisa, the ROWID column still offered for searching, and a search never chooses a row
// by itself.
class TF_PesquisaGlobal2 : public TF_PesquisaColunas {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    QPushButton* B_Pesquisa;

    // ResultField, DefaultField and DefaultOperator are 1-based; Null when cancelled.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    void B_PesquisaClick() { Pesquisa(); }

protected:
    bool escolheSozinho() const override { return false; }
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
