#pragma once

// Validation of a label of a job before it is stored (ValidaEtiqueta): the job against the
// production order and its item, the lot, pieces, weights, dates, yield control, traced raw
// material and, for returns of raw material, the balance still to return. The checks run in a
// fixed order and the first failure refuses the label with its own message; statements run on
// "Data_Base" (the thread's session on the label thread).
//
// Beyond the plant's checks, so that a refusal is never silent and a closed item always has
// its label:
//   - check 1 shows the database's error when its statement fails, and compares the remaining
//     pieces with the labels still to print in the job (not the whole job);
//   - check 12 counts only labels that are not cancelled nor reversed, and does not close the
//     item itself: it says so (fechaItem) and the item is closed in the transaction that
//     stores the label (RegistroEtiqueta).

#include "TEtiqueta.h"

#include <QDateTime>
#include <QString>

#include <functional>

// How validation shows a message: text, font size, error sound.
using MostraMensagemValidacao = std::function<void(const QString& texto, int tamanhoFonte, bool disparaSomErro)>;

struct ResultadoValidacao {
    bool valida = true;       // validouEtq
    bool fechaItem = false;   // store the label together with closing its order item
};

ResultadoValidacao ValidaEtiqueta(const TEtiqueta& etq, const MostraMensagemValidacao& mostra);

// Balance of a traced receipt item (KAPRO_PCP.RECEPCAO_ITEM_RASTREADO).
struct TRastreioOrigem {
    double idOrdemRecebimento = 0;
    QDateTime dataRecebimento;
    double idRastreioOrigem = 0;
    double pesoRecepcionado = 0;
    double pesoProduzido = 0;
    double saldoProduzir = 0;
    QString unidadeMedida;
};

// The first row of the item's balance; an empty record when the item is unknown or ignored.
TRastreioOrigem BuscaSaldoRastreio(double idRastreio);
