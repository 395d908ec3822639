#pragma once

// The statements of the station's print flow (program 4902) and the rules it applies to what
// they read: which layouts a product prints with for an order, whether it is printed at all,
// and which stored boxes may be reprocessed.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace kapro::db {
class Query;
}

namespace comandos {

// Q_Layout_Ordem — in one statement, what printing a product for an order needs: the product's
// IMPRIMIR_ETIQUETA_PRODUCAO, the order item's layout (its reprocessing layout when
// :layout_reprocesso is 'S') with its ATIVO, its secondary layout with ATIVO_SECUNDARIO (an item
// row only when the order has the product: ID_ITEM_TABELA_PCP not null), and the material's
// layout with ATIVO_MATERIAL. :codigo_produto, :id_tabela_pcp, :layout_reprocesso.
QStringList LayoutsProduto();
// Q_Layout_Secundario — the item's secondary layout alone: :codigo_produto, :id_tabela_pcp.
QStringList LayoutSecundario();
// The product's IMPRIMIR_ETIQUETA_PRODUCAO: :CODIGO_PRODUTO.
QStringList ImprimirEtiquetaProduto();
// The station's Q_Processo — the line's process: AGRUPAR, ID_PROCESSO, IMPRIMIR_ETIQUETA and
// POSSUI_PROCESSO_IRMAO (processes of the line grouped with it, itself included):
// :ID_PROCESSO, :ID_LINHA_PRODUCAO.
QStringList ProcessoEstacao();
// The receipt an order's products come from: :ID_TABELA_PCP.
QStringList OrigemRecepcao();
// Q_Rastreabilidade — pieces still allowed for the item by the raw material that entered:
// :id_item_tabela_pcp, :codigo_produto. Column QUANTIDADE_PC_RESTANTE.
QStringList Rastreabilidade();
// Q_Produto — the stored label of a box (the newest of that number) with its order, item,
// marks, layouts (the item's, else the material's, with ATIVO), language and origin, whatever
// its state: :numero_caixa. CAIXA_SUBSTITUTA names the box that replaced it by reprocessing.
QStringList EtiquetaPorCaixa();

} // namespace comandos

// What the station's layout lookups read for a product and an order (comandos::LayoutsProduto).
struct LayoutsProduto {
    bool temProduto = false;
    bool imprimeEtiquetaProducao = false;
    bool temItem = false;
    QVariant idLayoutItem, ativoItem;
    QVariant idLayoutSecundario, ativoSecundario;
    QVariant idLayoutMaterial, ativoMaterial;
};
// Reads the first row of an open LayoutsProduto query.
LayoutsProduto LeLayoutsProduto(const kapro::db::Query& q);

// BuscaLayoutImpressao over what was read: the item's layout when the order has the product,
// else the material's. `inativo` is set when the material's layout is inactive or missing.
double LayoutPrimario(const LayoutsProduto& l, bool* inativo = nullptr);
// buscaLayoutImpressaoSecundario: the secondary layout when it is active, else 0.
double LayoutSecundarioAtivo(const LayoutsProduto& l);

// The message of an inactive (or missing) layout, as the station shows it.
QString MensagemLayoutInativo(const QVariant& idLayout, const QString& origem);

// A stored box as reprocessing sees it (comandos::EtiquetaPorCaixa).
struct EtiquetaCaixa {
    QString numeroCaixa;
    QVariant idLoteEntrada;
    bool estorno = false;
    bool expedido = false;        // shipped, or tied to a sales order's lot
    bool cancelado = false;       // replaced by reprocessing
    QString caixaSubstituta;
    QString codigoProduto;
    QVariant idLayout;
    QVariant ativo;
};
EtiquetaCaixa LeEtiquetaCaixa(const kapro::db::Query& q);

// Why a box cannot be reprocessed (reversed, shipped, already reprocessed); none when it can.
std::optional<QString> RecusaReprocessamento(const EtiquetaCaixa& e);
