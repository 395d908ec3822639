#pragma once

// The print date's rules: whether the operator may change it, the production day, and the
// date the field takes when a product is set up. Dates are the database server's.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The line fixes the print date: not in reprocessing ("RP"), not on a bone-in line ("T"), and
// the line does not allow changing it (PERMITE_ALT_DT_IMPRES_SD_PRD 0).
bool DataFixadaPelaLinha(const QString& operacao, const QString& tipoLinha, bool linhaPermiteAlterar);

struct EntradaAlteracaoData {
    QString operacao;                 // Operacao
    QString tipoLinha;                // v_origem
    bool linhaPermiteAlterar = false; // PERMITE_ALT_DT_IMPRES_SD_PRD = 1
    bool dataInformadaOrdem = false;  // data_etiqueta_informada_op
    bool funcionarioPermite = false;  // permite_alterar_data_impressa
    bool dataDoAbate = false;         // DataProducaoDataAbate
    bool leituraPorcionado = false;   // a portioned-product label was read
};
// Whether the date switch (Checkbox_Data) is enabled, and so checked.
bool PermiteAlterarDataImpressao(const EntradaAlteracaoData& e);

// The product's dates that can become the print date (invalid when the product gives none).
struct DatasProduto {
    bool detalhesAbertos = false;
    QDate dataEtiqueta;  // the order item's label date
    QDate dataProducao;  // the order item's production date
    QDate dataAbate;     // the order item's slaughter date
};
// The production day, read once from the server's clock: the item's production date (not on
// "T" lines) or the company's day by its start hour.
QDate DataProducao(const QDateTime& servidor, const QTime& horaInicioDia, const QString& tipoLinha,
                   const DatasProduto& d);
// The date the print-date field takes: the item's label date, its production date, its
// slaughter date (when the date comes from the slaughter), or the production day.
QDate DataCampoImpressao(const QString& tipoLinha, const DatasProduto& d, bool dataDoAbate, const QDate& dataProducao);
