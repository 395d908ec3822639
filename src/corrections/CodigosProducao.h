#pragma once

// Codes that tell the station what is being produced, besides pre-labels and internal labels:
// a product's GTIN-13 and a production order label. Statements on "Data_Base".

#include <QString>
#include <QVariant>

#include <optional>

// The product whose GTIN-13 (KAPRO_VEN.PRODUTO_EAN, PADRAO "13") of the company is `codigo`;
// the GTIN row is joined to its product by the product's key.
std::optional<qint64> LocalizaProdutoGtin(int codigoEmpresa, const QString& codigo);

// An order label: "OP" + the order (positions 3–11) + the product code (from 12), or a plain
// order number.
struct EtiquetaOrdem {
    QString tipo;           // the first two characters
    QString idOrdem;        // the order id's text
    QString codigoProduto;  // from position 12
};
EtiquetaOrdem DecompoeEtiquetaOrdem(const QString& texto);

// What an order label selects.
struct OrdemEtiqueta {
    double idTabelaPcp = 0;
    qint64 codigoProduto = 0;  // 0: no product (the field is emptied)
};

// Q_BuscaOP. A plain order number: the product of the order's first item (by priority) of the
// station's process that is not cancelled. An "OP" label (a deboning order and the product
// weighed there): the destination order item its newest deboning weighing went to, when a
// technical sheet uses the weighed product's material as raw material; when that item's
// process is grouped with others of its line, the product is the one whose technical sheet
// holds the material of the item's product. Nothing for an unknown order.
std::optional<OrdemEtiqueta> BuscaOrdemEtiqueta(const EtiquetaOrdem& etiqueta, const QVariant& idProcesso);

QString MensagemOrdemNaoLocalizada();
QString MensagemGtinNaoLocalizado();
