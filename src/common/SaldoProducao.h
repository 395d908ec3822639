#pragma once

// The production balance of an order's product, per unit: boxes for items measured in units,
// kilograms for items measured in weight. An order may hold both kinds of item for one product;
// their figures are never added together.

#include "Numeros.h"

#include <QString>
#include <QVector>

// One order item as the balance reads it.
struct ItemSaldo {
    QString tipoUnidadeMedida;   // "U" boxes, "P" kilograms (empty counts as "U")
    double quantidadeProduzir = 0;
    double caixasProduzidas = 0; // production labels of the item
    double pesoProduzido = 0;    // their summed weight
};

struct SaldoUnidade {
    QString tipoUnidadeMedida;   // "U" or "P"
    double quantidadeProduzir = 0;
    double quantidadeProduzida = 0;
    double faltaProduzir = 0;
};

// One balance per unit present, boxes first.
QVector<SaldoUnidade> SaldoPorUnidade(const QVector<ItemSaldo>& itens);

// "1,234.500 Kg" / "12.000 Cx": the quantity as the balance shows it ("###,###,###,##0.000")
// with the unit's short name.
QString TextoQuantidadeSaldo(double quantidade, const QString& tipoUnidadeMedida, const Separadores& sep);
