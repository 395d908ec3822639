#pragma once

#include "ParametrosPesquisa.h"
#include "PesquisaColunas.h"

class QCheckBox;
class SelecaoPesquisaModel;

// The look-up window for report filters: the search of TF_PesquisaGlobal5, optionally a check
// box per row (the statement's column SEL) to choose several rows, and a filter on the
// active/inactive column. Open returns the chosen values as text.
class TF_PesquisaGlobal5Report : public TF_PesquisaColunas {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    QPushButton* B_Localiza;
    QPushButton* B_Tabela;
    QFrame* Panel2;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QPushButton* b_SelecionarTodos;
    QPushButton* b_DesmarcarTodos;
    QPushButton* b_InverterSelecao;

    // The values of column ResultField of the chosen rows (with multiple selection, every
    // checked row; otherwise the current one); empty when the operator cancels.
    QStringList Open();

    void B_LocalizaClick() { Pesquisa(); }
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    // A click on either filter box reopens with the rows it lets through.
    void chkAtivoInativoClick();

    SelecaoPesquisaModel* selecao() const { return selecao_; }
    // The filter column in use, empty without the filter.
    QString campoAtivo() const { return usaFiltro_ ? campoAtivo_ : QString(); }

protected:
    // Choosing one row by itself would end a multiple selection under way.
    bool escolheSozinho() const override { return !parametrosPesquisa.utilizaMultiplasSelecao; }
    bool precisaNomesAntes() const override { return usaFiltro_; }
    void antesDeAbrir(const QStringList& nomes) override;
    QStringList linhasWhere() const override;

private:
    QString filtroAtivo() const;

    SelecaoPesquisaModel* selecao_;
    bool usaFiltro_ = false;
    QString campoAtivo_;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
