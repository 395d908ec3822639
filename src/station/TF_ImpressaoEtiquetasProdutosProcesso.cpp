// The station window's list of the process's products for the current order: its filter (all,
// or this station's), its sort orders, and a click that confirms a product.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ImpressaoEtiquetasLogin.h"
#include "platform/ui/QueryTableModel.h"
#include "common/ComandosOrdem.h"
#include "common/U_KAPRO.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

// Reopens Q_SaldoProducao for the current order and the login's process, passing the filter
// combo's index as FILTRO_MINHA_ESTACAO and the sort block at the sort combo's index, then
// reselects the earlier product by its code.
void TF_ImpressaoEtiquetas::atualizarGridProdutosProcessos() {
    registra("atualizarGridProdutosProcessos");
    // The selected product stays selected whatever the new order of the rows.
    QString lembrado;
    const QModelIndex atual = ctrlProdutos->currentIndex();
    // A current cell past the open result's rows is ignored, so nothing is remembered.
    if (Q_SaldoProducao.active() && atual.isValid() && atual.row() < Q_SaldoProducao.recordCount()) {
        Q_SaldoProducao.setRecNo(atual.row());
        lembrado = Q_SaldoProducao.fieldByName("CODIGO_PRODUTO").asString();
    }
    // Repaints stay off while the query is closed and reopened, until the method's end.
    ctrlProdutos->setUpdatesEnabled(false);
    Q_SaldoProducao.close();
    const QStringList blocos = comandos::BlocosOrdemProdutosProcesso();
    ProcessaMarcadoresSQL(Q_SaldoProducao, blocos, false);
    Q_SaldoProducao.paramByName("ID_TABELA_PCP").setAsFloat(idOrdemAtual());
    Q_SaldoProducao.paramByName("ID_PROCESSO").setAsFloat(login()->processo("ID_PROCESSO").toDouble());
    // A combo with nothing chosen reports -1; both combos fall back to index 0 here.
    Q_SaldoProducao.paramByName("FILTRO_MINHA_ESTACAO").setAsInteger(std::max(0, cmbItens->currentIndex()));
    Q_SaldoProducao.paramByName("NOME_COMPUTADOR").setAsString(nomeTerminal);
    ProcessaMarcadoresSQL(Q_SaldoProducao, {blocos.value(std::max(0, cmbClassificar->currentIndex()))}, true);
    Q_SaldoProducao.open();
    DS_SaldoProducao->refresh();
    // Only the DESCRICAO column, matched case-insensitively, stays visible.
    for (int c = 0; c < DS_SaldoProducao->columnCount(); ++c)
        ctrlProdutos->setColumnHidden(c, DS_SaldoProducao->fieldName(c).compare("DESCRICAO", Qt::CaseInsensitive) != 0);
    int linha = -1;
    // The scan does not stop at a match, so with the code on rows 1 and 4 row 4 is reselected;
    // with nothing remembered it does not run.
    for (int i = 0; i < Q_SaldoProducao.recordCount() && !lembrado.isEmpty(); ++i) {
        Q_SaldoProducao.setRecNo(i);
        if (Q_SaldoProducao.fieldByName("CODIGO_PRODUTO").asString() == lembrado) linha = i;
    }
    if (Q_SaldoProducao.isEmpty()) {
        Q_SaldoProducao.close();
        DS_SaldoProducao->refresh();
    } else {
        // When the code is no longer listed, the cursor rests on row 0 but no cell is selected.
        Q_SaldoProducao.setRecNo(std::max(0, linha));
        const int coluna = std::max(0, DS_SaldoProducao->columnOfField("DESCRICAO"));
        if (linha >= 0)
            ctrlProdutos->setCurrentIndex(DS_SaldoProducao->index(linha, coluna));
        else
            ctrlProdutos->clearSelection();
    }
    ctrlProdutos->setUpdatesEnabled(true);
}

// Confirms the clicked product through the same Edit2Exit path as typing its code.
void TF_ImpressaoEtiquetas::ctrlProdutosClick() {
    registra("ctrlProdutosClick");
    const QModelIndex atual = ctrlProdutos->currentIndex();
    if (!Edit2->isEnabled() || !Q_SaldoProducao.active() || !atual.isValid()) return;
    Q_SaldoProducao.setRecNo(atual.row());
    Edit2->setText(Q_SaldoProducao.fieldByName("CODIGO_PRODUTO").asString());
    Edit2Exit();
}

// Both combos refresh the list only while the process panel is shown.
void TF_ImpressaoEtiquetas::cmbItensCloseUp() {
    if (!pnlProcesso->isHidden()) atualizarGridProdutosProcessos();
}

void TF_ImpressaoEtiquetas::cmbClassificarCloseUp() {
    if (!pnlProcesso->isHidden()) atualizarGridProdutosProcessos();
}
