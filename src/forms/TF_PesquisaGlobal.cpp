/*
 * Runs the look-up built on the `WordSearch` parameter. `Open` connects, resets the text to %,
 * runs the caller's prepared `Query` once and lets the operator pick a row, keeping the whole row
 * in `resultados_` for `GetResults`. `B_PesquisaClick` binds the parameter from the text and mode,
 * then reopens. A title click rewrites the statement's ordering and reopens.
 */
#include "TF_PesquisaGlobal.h"

#include "Ampulheta.h"
#include "platform/ui/QueryTableModel.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : TF_PesquisaBase(parent) {
    setObjectName("F_PesquisaGlobal");
    B_Pesquisa = novoBotao("B_Pesquisa", "&Pesquisar");
    defineBotaoPesquisa(B_Pesquisa);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(4, 4, 4, 4);
    Word_Search = new QLineEdit("%", Panel1);
    Word_Search->setObjectName("Word_Search");
    cmbModo = new QComboBox(Panel1);
    cmbModo->setObjectName("cmbModo");
    cmbModo->addItems(pesquisa::ModosWordSearch());
    barra->addWidget(Word_Search, 1);
    barra->addWidget(cmbModo);
    insereAcimaDaGrade(Panel1);

    connect(B_Pesquisa, &QPushButton::clicked, this, &TF_PesquisaGlobal::B_PesquisaClick);
    // Enter in the text field clicks `B_Pesquisa`, so both paths run `B_PesquisaClick`.
    tomaEnter(Word_Search, [this] { B_Pesquisa->click(); });
}

QVariant TF_PesquisaGlobal::Open() {
    ligaBanco();
    // Cleared first, so after a cancelled `Open` `GetResults` returns Null rather than the last
    // row.
    resultados_.clear();
    // Without `WordSearch`, the bar, its button and the `Pesquisar1` action are off, yet the query
    // still runs once below.
    Panel1->setVisible(WordSearch);
    B_Pesquisa->setVisible(WordSearch);
    Pesquisar1->setEnabled(WordSearch);
    // Each call is a new look-up: it starts from everything, not from the last one's text.
    Word_Search->setText("%");
    B_PesquisaClick();
    QVariant valor;
    escolhe([&] {
        resultados_ = linhaAtualInteira();
        valor = GetResults(ResultField);
    });
    return valor;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const {
    // The index is 1-based, so 0, negatives and indexes past the row give Null. With three
    // columns, `GetResults(3)` is the last one and `GetResults(4)` is Null.
    return index >= 1 && index <= resultados_.size() ? resultados_[index - 1] : QVariant();
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    Ampulheta ampulheta;
    // A statement without the parameter simply lists its rows.
    if (kapro::db::Param* p = Query.findParam("WordSearch"))
        p->setAsString(pesquisa::ValorWordSearch(Word_Search->text(), pesquisa::ModoWordSearch(cmbModo->currentIndex())));
    reabre();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int coluna) {
    const QString campo = modelo_->fieldName(coluna);
    // A header with no field name, or a closed query, leaves the grid as it is.
    if (campo.isEmpty() || !Query.active()) return;
    Ampulheta ampulheta;
    // The SQL text itself is rewritten, so the new order stays for later searches in this window.
    Query.setSql(pesquisa::OrdenaComando(Query.sql(), campo));
    reabre();
}

void TF_PesquisaGlobal::showEvent(QShowEvent* evento) {
    TF_PesquisaBase::showEvent(evento);
    // With the bar, the % is selected so that typing replaces it; without the bar, the grid takes
    // the focus.
    if (WordSearch) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}
