#pragma once

#include "ComandoPesquisa.h"
#include "PesquisaBase.h"

class QComboBox;
class QFrame;

// The oldest look-up window of the family: the caller prepares Query with the parameter
// WordSearch; the search bar only binds that parameter and reopens. On OK the whole chosen row
// is kept for GetResults.
class TF_PesquisaGlobal : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    // 1-based column whose value Open returns.
    int ResultField = 1;
    // Show the search bar.
    bool WordSearch = true;

    QFrame* Panel1;
    QLineEdit* Word_Search;
    QComboBox* cmbModo;
    QPushButton* B_Pesquisa;

    // The value of column ResultField of the chosen row; Null when the operator cancels.
    QVariant Open();
    // A column (1-based) of the row chosen by the last Open; Null when there is none.
    QVariant GetResults(int index) const;

    // Binds WordSearch from the text and the mode, and reopens.
    void B_PesquisaClick();
    void DBGrid1TitleClick(int coluna) override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QVariantList resultados_;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
