#pragma once

// Pallet assembly at the production station: the open pallet of a palletised order item, its
// panel (programmed, produced, balance), opening, closing (with automatic addressing), the
// pallet label's print job and reopening the previous pallet. An item has at most one open
// pallet (per item, or per item and terminal when the item keeps pallets per terminal): the
// database routines that open and reopen pallets lock the item first. A full pallet is never
// offered for reopening. Each refusal has its own message (RecusaPallet).

#include "EtiquetaCorrecao.h"

#include "common/Excecoes.h"
#include "labels/TEtiqueta.h"

#include <QString>
#include <QVariant>

#include <optional>

// A refusal of a pallet operation, with the text for the operator.
class RecusaPallet : public Excecao {
public:
    using Excecao::Excecao;
};

// The palletising columns of an order item (KAPRO_PCP.ITEM_TABELA_PCP).
struct ItemPallet {
    QVariant idItemTabelaPcp;
    bool paletizado = false;
    QVariant idLayoutPallet;           // the item's own pallet layout (Null: the company's)
    double programado = 0;             // quantidade_produzida_pallet
    QString unidadeItem;               // raw unidade_produzida_pallet: "C" boxes, otherwise kg
    QString unidade() const { return unidadeItem == "C" ? QStringLiteral("Cx") : QStringLiteral("Kg"); }
    bool enderecarAutomaticamente = false;
    QVariant idEnderecoAlmoxarifado;
    bool palletDistinto = false;
    QVariant codigoAlmoxarifado;       // the material's warehouse
    QVariant codigoEmpresa;
    double sequencialProduto = 0;
};
std::optional<ItemPallet> LeItemPallet(const QVariant& idItemTabelaPcp);

// The current open pallet of the item (Q_BuscaPallet).
struct PalletAtual {
    double id = 0;
    double programado = 0;
    double produzido = 0;
    double saldo = 0;
};
std::optional<PalletAtual> BuscaPallet(const ItemPallet& item, const QString& nomeTerminal);

// The previous pallet of the item (Q_BuscaPalletAnterior): the highest id below `idPallet`
// not given up; `completo` when it reached the programmed quantity.
struct PalletAnterior {
    double id = 0;
    double produzido = 0;
    bool completo = false;
};
std::optional<PalletAnterior> BuscaPalletAnterior(const ItemPallet& item, double idPallet, const QString& nomeTerminal);

// CriaPallet: the item's open pallet, opened now when there is none.
double CriaPallet(const ItemPallet& item, const QVariant& codigoAlmoxarifado, const QString& nomeTerminal);

// ConcluirPallet: the automatic addressing (when the item asks for it) and the close, together.
// Raises RecusaPallet: "Não foi possível endereçar o Pallet N!" with the database's reason (the
// pallet stays open), or a pallet that is not open.
void ConcluirPallet(const ItemPallet& item, double idPallet);

// Reopens `idAnterior`, giving up the empty `idAtual` (0: none). Raises RecusaPallet with the
// database's reason (full pallet, current pallet with boxes, another open pallet).
void ReabrirPallet(double idAtual, double idAnterior, const QString& nomeTerminal);

// The panel as the station shows it.
struct PainelPallet {
    double nIdPallet = 0;
    double nIdPalletAnterior = 0;    // what "Reabrir" reopens (0: hidden)
    std::optional<PalletAtual> atual;
    bool completo() const { return atual && atual->saldo <= 0; }
};

// habilitarPallet(1): the current pallet of the item (reopening the previous one when a
// reversal emptied it and the current one is empty, or opening a new one when there is none
// and a product is selected), and what "Reabrir" offers.
PainelPallet EstabelecePallet(const ItemPallet& item, const QVariant& codigoAlmoxarifado, const QString& nomeTerminal,
                              bool estorno, bool produtoSelecionado);
// Q_BuscaPalletAfterOpen: the panel re-read for the current pallet.
PainelPallet AtualizaPainelPallet(const ItemPallet& item, const QString& nomeTerminal);

// F4 on a pallet that has nothing yet.
std::optional<AvisoCorrecao> RecusaEncerrarPallet(const PainelPallet& p);
QString PerguntaEncerrarPallet(double idPallet);
QString PerguntaReabrirPallet(double idAnterior);
QString MensagemSemLayoutPallet();

// The pallet label's layout: the item's, else the company's homogeneous-pallet layout.
struct LayoutPallet {
    QVariant id;
    bool ativo = false;
};
LayoutPallet LayoutEtiquetaPallet(const ItemPallet& item, const QVariant& codigoEmpresa);
QString MensagemLayoutPalletInativo(const QVariant& idLayout);

// ImprimeEtiquetaPallet's job: one label of the pallet, no box number ("ISENTO"), no record.
TEtiqueta TrabalhoEtiquetaPallet(double idPallet, double idLayout, const QString& portaImpressora, double idLinhaProducao,
                                 const QVariant& codigoEmpresa);

#include "common/Numeros.h"
// "0" for "Cx", ",0.000" for "Kg", with the station's separators.
QString FormataQuantidadePallet(double valor, const QString& unidade, const Separadores& sep);
