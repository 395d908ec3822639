// The station window's pallets: the panel of the current pallet of a palletised order item,
// its automatic close when full, the F4 close, the F6 reopen and the pallet label. The rules
// (one open pallet per item, a full pallet never reopened, each refusal its own message) live
// in corrections/Pallet.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ImpressaoEtiquetasLogin.h"
#include "TF_ImpressaoEtiquetasMensagem.h"
#include "corrections/ImpressaoCorrecao.h"
#include "corrections/Pallet.h"
#include "common/Excecoes.h"
#include "forms/TF_MensagemPadrao.h"
#include "platform/ui/Dialogs.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

EfeitosGeraEtiqueta* EfeitosCorrecoesDe(TF_ImpressaoEtiquetas* w);

namespace {

// The station's separators while its window exists.
const Separadores separadoresEstacao{'.', ','};

// The panel's captions and values, made once beside the buttons.
QLabel* rotulo(TF_ImpressaoEtiquetas* w, const QString& nome) {
    if (auto* l = w->pnlPallet->findChild<QLabel*>(nome)) return l;
    auto* layout = static_cast<QBoxLayout*>(w->pnlPallet->layout());
    int posicao = 0;
    for (const auto& [titulo, valor] : {std::pair{"Programado", "lb_Programado"}, std::pair{"Produzido", "lb_Produzido"},
                                        std::pair{"Saldo", "lb_Saldo"}, std::pair{"Pallet", "lb_Pallet"}}) {
        layout->insertWidget(posicao++, new QLabel(titulo, w->pnlPallet));
        auto* v = new QLabel(w->pnlPallet);
        v->setObjectName(valor);
        layout->insertWidget(posicao++, v);
        if (QString(valor) != "lb_Pallet") {
            auto* u = new QLabel(w->pnlPallet);
            u->setObjectName(QString(valor) + "Unidade");
            layout->insertWidget(posicao++, u);
        }
        layout->insertSpacing(posicao++, 24);
    }
    return w->pnlPallet->findChild<QLabel*>(nome);
}

QString numero(double v) { return QString::number(v, 'f', 0); }

std::optional<ItemPallet> itemPaletizado(TF_ImpressaoEtiquetas* w) {
    auto item = LeItemPallet(w->itemAtual());
    if (!item || !item->paletizado) return std::nullopt;
    return item;
}

void mostraPainel(TF_ImpressaoEtiquetas* w, const ItemPallet& item, const PainelPallet& p) {
    const QString unidade = item.unidade();
    for (const char* nome : {"lb_ProgramadoUnidade", "lb_ProduzidoUnidade", "lb_SaldoUnidade"}) rotulo(w, nome)->setText(unidade);
    rotulo(w, "lb_Programado")->setText(FormataQuantidadePallet(item.programado, unidade, separadoresEstacao));
    rotulo(w, "lb_Produzido")->setText(FormataQuantidadePallet(p.atual ? p.atual->produzido : 0, unidade, separadoresEstacao));
    rotulo(w, "lb_Saldo")->setText(FormataQuantidadePallet(p.atual ? p.atual->saldo : item.programado, unidade, separadoresEstacao));
    w->nId_Pallet = p.nIdPallet;
    w->nId_PalletAnterior = p.nIdPalletAnterior;
    rotulo(w, "lb_Pallet")->setText(numero(p.nIdPallet));
    w->b_reabrirpallet->setText("<F6> Reabrir " + numero(p.nIdPalletAnterior));
    w->b_reabrirpallet->setVisible(p.nIdPalletAnterior > 0);
}

// Where a new pallet of the item is kept: the process's warehouse, the line's production
// warehouse, or the material's.
QVariant almoxarifado(TF_ImpressaoEtiquetas* w, const ItemPallet& item) {
    if (!w->pnlProcesso->isHidden() && w->login()->processo("CODIGO_ALMOXARIFADO").toDouble() > 0)
        return w->login()->processo("CODIGO_ALMOXARIFADO");
    const QVariant linha = w->linha("CODIGO_ALMOXARIFADO_PRODUCAO");
    if (!linha.isNull()) return linha;
    return item.codigoAlmoxarifado;
}

} // namespace

void TF_ImpressaoEtiquetas::habilitarPallet(bool imprimeEtiquetaPallet) {
    registra("habilitarPallet");
    const auto item = imprimeEtiquetaPallet ? itemPaletizado(this) : std::nullopt;
    if (!item) {
        pnlPallet->hide();
        nId_Pallet = 0;
        nId_PalletAnterior = 0;
        return;
    }
    // The item cannot be produced without an active pallet layout.
    if (!LayoutEtiquetaPallet(*item, empresa()).ativo) {
        pnlPallet->hide();
        nId_Pallet = 0;
        MostraMensagemPadrao(MensagemSemLayoutPallet(), 15, false);
        Habilita_Desabilita_Botoes(false);
        return;
    }
    pnlPallet->show();
    const bool produto = !codigo_produto_new.isEmpty() || detalhesComProduto();
    const PainelPallet p = EstabelecePallet(*item, almoxarifado(this, *item), nomeTerminal, Estorno, produto);
    mostraPainel(this, *item, p);
    if (p.completo()) Q_BuscaPalletAfterOpen();
}

void TF_ImpressaoEtiquetas::Q_BuscaPalletAfterOpen() {
    const auto item = itemPaletizado(this);
    if (!item) return;
    const PainelPallet p = AtualizaPainelPallet(*item, nomeTerminal);
    if (!p.atual) return;
    mostraPainel(this, *item, p);
    if (p.completo()) {
        const double id = p.nIdPallet;
        ConcluirPallet(id);
        ImprimeEtiquetaPallet(id);
        habilitarPallet(true);
    }
}

void TF_ImpressaoEtiquetas::EncerraPalletCompleto() {
    registra("EncerraPalletCompleto");
    // A pallet that reached its quantity is closed before the next box goes on it.
    Q_BuscaPalletAfterOpen();
}

void TF_ImpressaoEtiquetas::ConcluirPallet(double idPallet) {
    const auto item = itemPaletizado(this);
    if (!item) return;
    // A pallet whose label cannot be printed stays open: closed without its label and with no
    // next pallet, the boxes that follow would go onto a closed pallet.
    const LayoutPallet layout = LayoutEtiquetaPallet(*item, empresa());
    if (!layout.ativo) {
        kapro::ui::messageBox(MensagemLayoutPalletInativo(layout.id), windowTitle(), {"OK"}, "erro", this);
        throw Abort();
    }
    try {
        ::ConcluirPallet(*item, idPallet);
    } catch (const RecusaPallet& e) {
        MostraMensagemPadrao(e.message(), 15, true);
        throw Abort();
    }
}

void TF_ImpressaoEtiquetas::ImprimeEtiquetaPallet(double idPallet) {
    registra("ImprimeEtiquetaPallet");
    const auto item = LeItemPallet(itemAtual());
    if (!item) return;
    const LayoutPallet layout = LayoutEtiquetaPallet(*item, empresa());
    if (!layout.ativo) {
        kapro::ui::messageBox(MensagemLayoutPalletInativo(layout.id), windowTitle(), {"OK"}, "erro", this);
        throw Abort();
    }
    ImprimeTrabalhoCorrecao(TrabalhoEtiquetaPallet(idPallet, layout.id.toDouble(), login()->ComboBox1->currentText(),
                                                   linha("ID_LINHA_PRODUCAO").toDouble(), empresa()),
                            EfeitosCorrecoesDe(this), anfitriaoTarefas.get());
}

void TF_ImpressaoEtiquetas::b_palletClick() {
    registra("b_palletClick");
    const auto item = itemPaletizado(this);
    if (!item) return;
    const PainelPallet p = AtualizaPainelPallet(*item, nomeTerminal);
    if (const auto recusa = RecusaEncerrarPallet(p)) {
        MostraMensagemPadrao(recusa->texto, recusa->fonte, recusa->som);
        return;
    }
    if (!pergunta(PerguntaEncerrarPallet(p.nIdPallet))) return;
    ConcluirPallet(p.nIdPallet);
    ImprimeEtiquetaPallet(p.nIdPallet);
    habilitarPallet(true);
}

void TF_ImpressaoEtiquetas::b_reabrirpalletClick() {
    registra("b_reabrirpalletClick");
    if (nId_PalletAnterior <= 0 || !pergunta(PerguntaReabrirPallet(nId_PalletAnterior))) return;
    try {
        ReabrirPallet(nId_Pallet, nId_PalletAnterior, nomeTerminal);
    } catch (const RecusaPallet& e) {
        MostraMensagemPadrao(e.message(), 15, true);
        return;
    }
    nId_Pallet = nId_PalletAnterior;
    rotulo(this, "lb_Pallet")->setText(numero(nId_Pallet));
    Q_BuscaPalletAfterOpen();
}
