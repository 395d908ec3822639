#pragma once

// A weighing as the operator confirmed it: the values the station showed at that moment,
// gathered once when the confirmation passed its checks. The print flow builds the label job
// from these alone (its own formulas over them); nothing recomputes the tare, the pieces or
// the weights between the confirmation and the job.

#include <QDate>
#include <QString>
#include <QVariant>

struct PesagemConfirmada {
    // Weights in kilograms, as shown.
    double pesoBruto = 0;              // lblPesoBruto
    double pesoLiquido = 0;            // Peso_Gravar: the net shown, or the product's nominal net
                                       // when a variable standard weight replaced the scale's
    double pesoPadraoReal = 0;         // vPesoPadraoReal: the scale's net behind a variable standard weight
    double tara = 0;                   // p_tara, the total tare shown in lblTara
    double taraCarretilha = 0;         // p_pesoCarretilha
    double taraGancheira = 0;          // p_pesoGancheira
    double pesoEmbalagemAgregado = 0;  // plastic packaging
    double taraAgregada = 0;           // added back to the gross with plastic packaging
    double taraEmbalagem = 0;          // tara_embalagem of the tare query
    double pesoEmbalagemExterna = 0;   // outer packaging (PESO_EMBALAGEM)
    int pecas = 0;                     // p_quantidade

    // Industrial recipient and rods (only with the recipient panel in use).
    bool usaRecipiente = false;
    QVariant idRecipienteIndustrial;
    double pesoRecipiente = 0;
    int quantidadeVaras = 0;
    double taraTotalVara = 0;          // vTaraTotalVara

    QDate dataImpressa;                // p_data
    QVariant dataProducao;             // data_producao, the production day

    // What was being produced.
    QString codigoProduto;
    QVariant idTabelaPcp;
    QVariant idItemTabelaPcp;
    QString numeroLote;                // the lot shown (Label22)

    // Shelves (VerificaPrateleira).
    bool controlaPrateleira = false;
    QString tipoPrateleira;
};
