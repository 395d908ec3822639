// The station window's production summary (the last labels of this terminal for the order,
// and the slaughter lots of the selected one) and the production balance window.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ImpressaoEtiquetaSaldoProducao.h"
#include "TF_ImpressaoEtiquetasLogin.h"
#include "labels/EtiquetasEmCurso.h"
#include "platform/ui/QueryTableModel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

void TF_ImpressaoEtiquetas::abreResumoSemEmCurso() {
    // A box shows once its label is known printed: not while its job is still at the printer. A
    // label marked while the list was read may be in it: read again until the marks held still.
    QString marcas = EtiquetasEmCursoTexto();
    for (int vez = 0;; ++vez) {
        Q_Resumo.close();
        Q_Resumo.paramByName("em_curso").setAsString(marcas);
        Q_Resumo.open();
        const QString agora = EtiquetasEmCursoTexto();
        if (agora == marcas || vez == 3) return;
        marcas = agora;
    }
}

void TF_ImpressaoEtiquetas::BuscaResumoProducao(const QString& NomeUser, double vIdOp) {
    (void)NomeUser; // the summary is this terminal's, whoever is logged in
    registra("BuscaResumoProducao");
    const bool porProcesso = !pnlProcesso->isHidden();
    Q_Resumo.close();
    Q_Resumo.paramByName("id_tabela_pcp").setAsFloat(vIdOp);
    Q_Resumo.paramByName("nome_terminal").setAsString(nomeTerminal);
    Q_Resumo.paramByName("filtra_processo").setAsInteger(porProcesso ? 1 : 0);
    Q_Resumo.paramByName("id_processo").setAsFloat(porProcesso ? login()->processo("ID_PROCESSO").toDouble() : 0);
    abreResumoSemEmCurso();
    DS_Resumo->refresh();
    const int peso = DS_Resumo->columnOfField("PESO");
    if (peso >= 0) DBCtrlGrid1->setItemDelegateForColumn(peso, formatoPeso_);
    // Box, weight, time, product and the reversal mark, in that order on the screen.
    QHeaderView* cabecalho = DBCtrlGrid1->horizontalHeader();
    int posicao = 0;
    for (const char* campo : {"NUMERO_CAIXA", "PESO", "HORA", "CODIGO_PRODUTO", "SITUACAO"}) {
        const int coluna = DS_Resumo->columnOfField(campo);
        if (coluna >= 0) cabecalho->moveSection(cabecalho->visualIndex(coluna), posicao++);
    }
    DBCtrlGrid1->resizeColumnsToContents();
    if (!Q_Resumo.isEmpty()) DBCtrlGrid1->setCurrentIndex(DS_Resumo->index(0, 0));
    Q_ResumoAfterScroll();
}

void TF_ImpressaoEtiquetas::Q_ResumoAfterScroll() {
    if (pnlResumoLote->isHidden() || !Q_Resumo.active()) return;
    const QModelIndex atual = DBCtrlGrid1->currentIndex();
    Q_ResumoLote.close();
    if (!Q_Resumo.isEmpty()) Q_Resumo.setRecNo(atual.isValid() ? atual.row() : 0);
    Q_ResumoLote.paramByName("ID_LOTE_ENTRADA")
        .setValue(Q_Resumo.isEmpty() ? QVariant() : Q_Resumo.fieldByName("ID_LOTE_ENTRADA").value());
    Q_ResumoLote.open();
    DS_ResumoLote->refresh();
}

void TF_ImpressaoEtiquetas::B_SaldoProducaoClick() {
    registra("B_SaldoProducaoClick");
    if (Edit2->text().trimmed().isEmpty() || !Q_DetalhesProduto.active()) return;
    if (!F_ImpressaoEtiquetaSaldoProducao->isVisible()) F_ImpressaoEtiquetaSaldoProducao->show();
}
