/*
 * Each function returns one fixed message, with no arguments, for a weighing the station refuses.
 * Where a \r appears, it splits the text into a heading line and a hint on what to check.
 */
#pragma once

// The texts the station shows when it refuses a weighing.

#include <QString>

namespace MensagensPesagem {

inline QString EtiquetasInternas() {
    return QStringLiteral("É necessário informar as etiquetas Internas <F3> ");
}
inline QString LotesAbate() {
    return QStringLiteral("É necessário confirmar os Lotes <F3> ");
}
inline QString ItemConcluido() {
    return QStringLiteral("Item já concluído!");
}
inline QString OrdemInvalida() {
    return QStringLiteral("Ordem de Produção inválida!\rVerifique se a OP existe e foi iniciada pelo controle de Produção");
}
// The text asks for a weight that is not negative.
inline QString PesoLiquidoNegativo() {
    return QStringLiteral("Peso Líquido inválido!\rVerifique o peso para não ser negativo");
}
inline QString PreEtiqueta() {
    return QStringLiteral("É Necessário ler a Pré-Etiqueta!");
}
inline QString PecasSemProduto() {
    return QStringLiteral("Operação não permitida!\rInforme o produto que será produzido.");
}

} // namespace MensagensPesagem
