/*
 * Groups order items into one boxes total and one kilograms total, subtracting what was produced
 * from what was ordered within each unit.
 */
#include "SaldoProducao.h"

namespace {
// Any type other than "P", empty included, counts as boxes.
QString unidade(const QString& tipo) { return tipo == "P" ? QStringLiteral("P") : QStringLiteral("U"); }
} // namespace

QVector<SaldoUnidade> SaldoPorUnidade(const QVector<ItemSaldo>& itens) {
    QVector<SaldoUnidade> saldos;
    for (const char* letra : {"U", "P"}) {
        const QString tipo = QString::fromLatin1(letra);
        SaldoUnidade s;
        s.tipoUnidadeMedida = tipo;
        bool presente = false;
        for (const ItemSaldo& i : itens) {
            if (unidade(i.tipoUnidadeMedida) != tipo) continue;
            presente = true;
            s.quantidadeProduzir += i.quantidadeProduzir;
            // Boxes count the item's labels; kilograms count those labels' weight.
            s.quantidadeProduzida += tipo == "U" ? i.caixasProduzidas : i.pesoProduzido;
        }
        // A unit with no item yields no entry.
        if (!presente) continue;
        s.faltaProduzir = s.quantidadeProduzir - s.quantidadeProduzida;
        saldos << s;
    }
    return saldos;
}

QString TextoQuantidadeSaldo(double quantidade, const QString& tipoUnidadeMedida, const Separadores& sep) {
    return RealParaTexto(quantidade, 3, sep, true) + (unidade(tipoUnidadeMedida) == "P" ? " Kg" : " Cx");
}
