#pragma once

// The rules a confirmed product sets up at the station that need no window: weight limits by
// line type, the pieces default, the size of the product's description and the production day.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace produto {

struct LimitesPeso {
    double maximo = 0;
    double minimo = 0;
};

// Gross-weight limits of a box. On a bone-in carcass line ("T") 1.9 and 0.9 times the
// product's gross weight; elsewhere the order item's limits when they are above zero, else 1.7
// and 0.7 times the gross weight.
LimitesPeso LimitesPesoProduto(const QString& tipoLinha, double pesoBruto, double limiteMinimoItem,
                               double limiteMaximoItem);

// What the product and its order item say about the pieces of a box.
struct DadosPecas {
    bool exigeEtiquetaInterna = false;   // EXIGE_ETIQUETA_INTERNA = 1
    bool etiquetaPorcionado = false;     // the product came from a portioned-product label
    int pecasPorcionado = 0;             // that label's pieces
    bool loteAbateNaEtiqueta = false;    // LOTE_ABATE_ETIQUETA = 1 with the slaughter-lot panel shown
    bool linhaInformaPecas = false;      // the line's INFORMAR_QTDE_PECAS <> 0
    int qtdMinimaPecas = 0;              // of the order item (0 when none)
    int qtdMaximaPecas = 0;
    int quantidadeEmbalagem = 0;         // pieces per box of the product
};

struct PecasPadrao {
    int pecas = 0;
    bool editavel = false;
};

// The pieces field's default when a product is confirmed. Every line type but "T": internal
// labels 1, a portioned label its pieces, slaughter lots on the label 0 (read-only, the lots
// fill it); a line that takes the count gets the item's range when its minimum and maximum are
// one positive value, else the packaging quantity (editable); otherwise 1. On a "T" line: 1 with
// internal labels, else the packaging quantity, when the line takes the count; otherwise 1
// read-only.
PecasPadrao PecasPadraoProduto(const QString& tipoLinha, const DadosPecas& d);

// The point size of the product's description: 24 up to 30 characters, 21 up to 40, else 18.
int TamanhoFonteDescricao(const QString& descricao);

// The production day at the server's instant: the day before while the company's day has not
// started yet (`horaInicioDia` "HH:mm", empty when the day starts at midnight). One reading of
// the clock gives both the hour and the date, so midnight cannot fall between them.
QDate DiaProducao(const QDateTime& agora, const QString& horaInicioDia);

} // namespace produto
