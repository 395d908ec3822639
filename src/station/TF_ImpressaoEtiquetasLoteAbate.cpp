// The station window's slaughter lots: whether the product's labels carry them, the lots that
// fed the order, and the rows the operator types (lot number and pieces) before weighing.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ImpressaoEtiquetasLogin.h"
#include "forms/HabilitaControles.h"
#include "forms/TF_MensagemPadrao.h"
#include "common/ComandosLote.h"
#include "common/ComandosOrdem.h"
#include "common/Excecoes.h"
#include "common/U_KAPRO.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>

using kapro::db::Query;

// Reads the destination of sales order x, or the default destination when that order has none. The
// answer is true only when a row is found and its lote_abate_testeira is 1.
bool TF_ImpressaoEtiquetas::DestinoExigeLoteAbate(const QVariant& x) {
    Query q(BancoPrincipal);
    q.setSql(comandos::LoteAbateDestinoOrdemVenda());
    q.paramByName("id_ordem_venda").setValue(x);
    q.open();
    if (q.eof()) {
        // The domestic default destination.
        q.setSql(comandos::LoteAbateDestinoPadrao());
        q.open();
    }
    return !q.eof() && q.fieldByName("lote_abate_testeira").asInteger() == 1;
}

// The panel is shown when the product's label carries slaughter lots and, on lines that decide by
// destination, the destination requires them. Then the pieces come from the lots and are
// read-only. Otherwise the pieces can be edited only when the line asks for them and the product
// does not require reading a label.
void TF_ImpressaoEtiquetas::ConfiguraPainelLoteAbate() {
    registra("ConfiguraPainelLoteAbate");
    bool aplica = Q_DetalhesProduto.active() && detalhe("LOTE_ABATE_ETIQUETA").toInt() == 1;
    if (aplica && linha("LOTE_ABATE_ETIQUETA_OP_DESTINO").toInt() == 1)
        aplica = DestinoExigeLoteAbate(detalhe("ID_ORDEM_VENDA"));
    if (aplica) {
        pnlLoteAbate->show();
        pnlResumoLote->show();
        Label17->setText("Lote Abate (F3)");
        // Keeps the window's horizontal place and moves it to the top of the screen.
        move(x(), 0);
        Q_ResumoAfterScroll();
        // The pieces are the sum of the slaughter lots.
        DravikSpinEdit1->setReadOnly(true);
        PintaFundo(DravikSpinEdit1, palette().color(QPalette::Button));
        return;
    }
    pnlLoteAbate->hide();
    pnlResumoLote->hide();
    const bool editavel = linha("INFORMAR_QTDE_PECAS").toInt() == 1 && !vProdutoExigeLeituraEtiqueta;
    DravikSpinEdit1->setReadOnly(!editavel);
    PintaFundo(DravikSpinEdit1, editavel ? corBranca : palette().color(QPalette::Button));
}

// Does nothing while the panel is hidden. A nonzero x reopens the order's lots with sequencia 0
// and goes to the first one; x equal to 0 leaves them as they were. Either way, the typed list is
// reset and redrawn.
void TF_ImpressaoEtiquetas::CarregaLotesAbateOrdem(double x) {
    if (pnlLoteAbate->isHidden()) return;
    dbeNumeroLote->setReadOnly(false);
    dbeQuantidadePecas->setReadOnly(false);
    if (x != 0) {
        Q_LoteAbateOrdemProducao.close();
        Q_LoteAbateOrdemProducao.paramByName("id_tabela_pcp").setAsFloat(x);
        Q_LoteAbateOrdemProducao.paramByName("sequencia").setAsInteger(0);
        Q_LoteAbateOrdemProducao.open();
        Q_LoteAbateOrdemProducao.first();
    }
    Q_LoteAbate.fecha();
    Q_LoteAbate.abre();
    mostraLoteAbateAtual();
}

// First drops the current row when it names no lot: while it is being typed, an empty lot field;
// otherwise a stored sequencia of 0 or less. A list that still has rows is kept. Only an empty
// list gets the lots of the product's last label in the order.
void TF_ImpressaoEtiquetas::CarregaUltimosLotesAbate() {
    registra("CarregaUltimosLotesAbate");
    try {
        if (!Q_LoteAbate.aberta()) Q_LoteAbate.abre();
        if (Q_LoteAbate.atual() >= 0) {
            const bool semLote = Q_LoteAbate.editando() ? dbeNumeroLote->text().trimmed().isEmpty()
                                                        : Q_LoteAbate.linha(Q_LoteAbate.atual()).sequencia <= 0;
            if (semLote) Q_LoteAbate.exclui();
        }
        if (!Q_LoteAbate.vazia()) return;
        // The lots of the product's last label in this order, as a proposal.
        Q_UltimoLoteInformado.close();
        // A Null product code binds an empty string; otherwise the code is bound as integer text,
        // e.g. 1050.0 becomes "1050".
        comandos::LigaCodigoProduto(Q_UltimoLoteInformado.paramByName("codigo_produto"),
                                    detalhe("CODIGO_PRODUTO").isNull() ? QString()
                                                                       : QString::number(detalhe("CODIGO_PRODUTO").toLongLong()));
        Q_UltimoLoteInformado.paramByName("id_tabela_pcp").setAsFloat(idOrdemAtual());
        Q_UltimoLoteInformado.open();
        for (; !Q_UltimoLoteInformado.eof(); Q_UltimoLoteInformado.next()) {
            Q_LoteAbate.acrescenta();
            Q_LoteAbate.grava(Q_UltimoLoteInformado.fieldByName("sequencia").asString(),
                              Q_UltimoLoteInformado.fieldByName("quantidade_peca").asString());
        }
    } catch (...) {
        // A proposal only: what could not be proposed is typed by the operator.
        if (Q_LoteAbate.editando()) Q_LoteAbate.cancela();
    }
    mostraLoteAbateAtual();
}

// On entering the slaughter-lot box, the weighing controls are disabled and weighing stops until
// b_confirmaLoteClick enables them again.
void TF_ImpressaoEtiquetas::GroupBox3Enter() {
    CarregaUltimosLotesAbate();
    HabilitaControles(PnlPesos, false);
    pesagemAtiva = false;
    b_confirmaLote->setEnabled(true);
    BitBtn3->setEnabled(false);
}

// On success the row gets the lot's id and number. Otherwise a message is shown, focus goes to the
// faulty field and Abort is thrown. For example, lot 3 with 10 pieces, when the order has no lot
// 3, shows "Lote de Abate 3 não informado na Matéria-Prima da OP!".
void TF_ImpressaoEtiquetas::ValidaLoteOP(LinhaLoteAbate& linha) {
    // Every stored row names a lot that fed the order and has pieces; a row left blank is dropped
    // before it gets here.
    if (linha.quantidade_peca > 0) {
        Q_LoteAbateOrdemProducao.close();
        Q_LoteAbateOrdemProducao.paramByName("id_tabela_pcp").setAsFloat(idOrdemAtual());
        Q_LoteAbateOrdemProducao.paramByName("sequencia").setAsInteger(linha.sequencia);
        // Lot 0 is not a lot (the statement reads 0 as every lot of the order).
        if (linha.sequencia > 0) Q_LoteAbateOrdemProducao.open();
        if (linha.sequencia <= 0 || Q_LoteAbateOrdemProducao.eof()) {
            MostraMensagemPadrao("Lote de Abate " + (linha.sequencia > 0 ? QString::number(linha.sequencia) : QString()) +
                                     " não informado na Matéria-Prima da OP!",
                                 15, false);
            dbeNumeroLote->setFocus();
            throw Abort();
        }
        linha.id_lote_abate = Q_LoteAbateOrdemProducao.fieldByName("id_lote_abate").asInteger();
        linha.numero_lote = Q_LoteAbateOrdemProducao.fieldByName("numero_lote").asInteger();
        return;
    }
    MostraMensagemPadrao("É necessário Informar a Quantidade de Peças!", 15, false);
    dbeQuantidadePecas->setFocus();
    throw Abort();
}

void TF_ImpressaoEtiquetas::SomaPecasLotesAbate() { DravikSpinEdit1->setValue(Q_LoteAbate.soma()); }

// Returns true when no row is being typed or the row was stored; it returns false when grava
// throws Abort. Any other exception goes on to the caller.
bool TF_ImpressaoEtiquetas::gravaLoteAbate() {
    if (!Q_LoteAbate.editando()) return true;
    try {
        Q_LoteAbate.grava(dbeNumeroLote->text(), dbeQuantidadePecas->text());
    } catch (const Abort&) {
        return false;
    }
    return true;
}

// The typed row is stored when its pieces field has text; a failed store stays on that row. A row
// with blank pieces is discarded. Moving down from the last row appends a new one, e.g. three rows
// at index 2 with sentido 1 add a fourth.
void TF_ImpressaoEtiquetas::moveLoteAbate(int sentido) {
    if (!Q_LoteAbate.aberta()) return;
    if (Q_LoteAbate.editando()) {
        if (!dbeQuantidadePecas->text().trimmed().isEmpty()) {
            if (!gravaLoteAbate()) return;
        } else {
            Q_LoteAbate.cancela();
        }
    }
    const int atual = Q_LoteAbate.atual();
    if (sentido < 0) {
        if (atual > 0) Q_LoteAbate.vaiPara(atual - 1);
    } else if (atual < Q_LoteAbate.quantidade() - 1) {
        Q_LoteAbate.vaiPara(atual + 1);
    } else {
        Q_LoteAbate.acrescenta();
    }
    mostraLoteAbateAtual();
}

// Returns true when the key was handled here. Enter in the pieces field opens a new row only when
// both fields have text and the row was stored.
bool TF_ImpressaoEtiquetas::DBCtrlGrid3KeyDown(QKeyEvent* e) {
    if (e->text() == "q") {
        btnProdutoClick();
        return true;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && dbeNumeroLote->hasFocus()) {
        dbeQuantidadePecas->setFocus();
        return true;
    }
    if (enter && dbeQuantidadePecas->hasFocus()) {
        const bool ambos = !dbeNumeroLote->text().trimmed().isEmpty() && !dbeQuantidadePecas->text().trimmed().isEmpty();
        dbeNumeroLote->setFocus();
        if (ambos && Q_LoteAbate.aberta()) {
            // A new row first stores the one being typed, with its checks.
            if (gravaLoteAbate()) Q_LoteAbate.acrescenta();
            mostraLoteAbateAtual();
        }
        return true;
    }
    if (e->key() == Qt::Key_Period && (e->modifiers() & Qt::ControlModifier)) {
        if (Q_LoteAbate.aberta() && !Q_LoteAbate.vazia()) Q_LoteAbate.exclui();
        mostraLoteAbateAtual();
        return true;
    }
    return false;
}

void TF_ImpressaoEtiquetas::b_confirmaLoteClick() {
    registra("b_confirmaLoteClick");
    // The row being typed is stored with its checks; no blank closing row is kept.
    if (!gravaLoteAbate()) return;
    // Without stored rows, weighing stays disabled.
    if (!Q_LoteAbate.aberta() || Q_LoteAbate.vazia()) {
        MostraMensagemPadrao("É necessário Informar Lote Abate e a Quantidade de Peças!", 15, false);
        return;
    }
    // Done before weighing is enabled, so the pieces field holds the sum of the lots that were
    // confirmed.
    SomaPecasLotesAbate();
    HabilitaControles(PnlPesos, true);
    pesagemAtiva = true;
    BitBtn3->setFocus();
    b_confirmaLote->setEnabled(false);
    mostraLoteAbateAtual();
}

// The grid is rebuilt from the list on each call. mostrandoLoteAbate_ is true only while the
// rebuild runs. A row being inserted shows blank cells, and lot 0 shows a blank lot cell.
void TF_ImpressaoEtiquetas::mostraLoteAbateAtual() {
    mostrandoLoteAbate_ = true;
    auto* modelo = static_cast<QStandardItemModel*>(DBCtrlGrid3->model());
    modelo->setRowCount(0);
    for (int i = 0; i < Q_LoteAbate.quantidade(); ++i) {
        const LinhaLoteAbate& l = Q_LoteAbate.linha(i);
        const bool nova = i == Q_LoteAbate.atual() && Q_LoteAbate.estado() == ListaLotesAbate::Estado::Insercao;
        modelo->appendRow({new QStandardItem(nova || l.sequencia == 0 ? QString() : QString::number(l.sequencia)),
                           new QStandardItem(nova ? QString() : QString::number(l.quantidade_peca))});
    }
    if (Q_LoteAbate.atual() >= 0) DBCtrlGrid3->selectRow(Q_LoteAbate.atual());
    // The fields show the current row, unless the operator is typing it.
    if (!Q_LoteAbate.editando()) {
        const bool comLinha = Q_LoteAbate.atual() >= 0;
        // Without a current row, both fields are cleared.
        const LinhaLoteAbate l = comLinha ? Q_LoteAbate.linha(Q_LoteAbate.atual()) : LinhaLoteAbate{};
        dbeNumeroLote->setText(comLinha && l.sequencia ? QString::number(l.sequencia) : QString());
        dbeQuantidadePecas->setText(comLinha ? QString::number(l.quantidade_peca) : QString());
    }
    mostrandoLoteAbate_ = false;
}
