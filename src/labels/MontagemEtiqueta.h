#pragma once

// The job of new labels the station builds from a confirmed weighing (ImprimeEtiqueta): every
// job field from the station's field, query or parameter it comes from. The window gathers
// what it knows into EstacaoImpressao (plain values: nothing here reads a window); the
// weights come only from the weighing as the operator confirmed it, divided per piece for a
// return of raw material and never recomputed otherwise.

#include "TEtiqueta.h"

#include "weighing/PesagemConfirmada.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

// x rounded to 3 decimals, halves away from zero (weights of the label).
double Arredonda3(double x);

// The box number the window gives the first label of a job: the sequence value written with
// the company's format, or nine digits when it has none, followed by the line's factory code
// as "000" when the company prints it. Raises Excecao when that code is not a number.
QString NumeroCaixaEstacao(double sequencial, const QString& formato, bool imprimeEmpresa,
                           const QString& codigoFabrica);

struct EstacaoImpressao {
    // What the job is: labels, a given box number (second copies), printing only.
    int qtdEtiquetas = 1;
    QString numeroCaixa;          // the first label's number (given or drawn by the window)
    bool somenteImpressao = false;
    bool imprimeTesteira = true;  // ImprimirEtiqueta of the product
    bool utilizaRendimento = false;

    // Pre-label being confirmed (vPreEtiquetas*).
    double preEtiquetaId = 0;
    QString preEtiquetaLeitura;
    double preEtiquetaQtdePecas = 0;

    // Product and order item (Q_DetalhesProduto; detalhesAbertos: open with a row).
    bool detalhesAbertos = false;
    QString codigoProduto;
    double sequencialProduto = 0;
    QVariant idTabelaPcp, idItemTabelaPcp, idOrdemVenda, sequencialPedido;
    int qtdMinimaPecas = 0, qtdMaximaPecas = 0;
    QString tipoUnidadeMedida;
    QVariant dataValidade;        // of the item, or Null
    double diasValidade = 0;
    QVariant dataAbate;
    double diasCongelamento = 0;
    QVariant sexo;
    bool retornoMpEtiquetaPorPeca = false;
    // DIAS_VALIDADE of the product itself, asked only when the item gives none.
    std::function<double()> diasValidadeProduto;

    // Station fields and the login.
    QString operacao = "PR";      // Operacao
    QString origem;               // Origem ("T" bone-in)
    QString tipoLinha;            // v_origem
    bool producao = false, reimpressao = false, reprocessa = false, reclassifica = false;
    double idLoteAnterior = 0;
    double generica = 1;
    QVariant dataProducao;        // data_producao
    double numeroLote = 0;        // Label22 as a number
    double idioma = 0, idiomaPadrao = 0;
    double idLayoutImpressao = 0, idLayoutImpressaoSecundaria = 0;
    QString portaImpressora;
    double idLinhaProducao = 0;
    QVariant codigoEmpresa;
    QString nomeTerminal;
    QVariant idLocalProducao;     // the login's, when it uses production places
    bool imprimeEmpresa = false;  // PARAMETRO_NUMERO_ETIQUETA.IMPRIME_EMPRESA = 1
    QString codigoFabrica;        // the line's
    QString codigoSif;

    // Shelves (company parameters for the line type).
    bool estocagemProducao = false, estocagemMiudos = false;

    // Lot (Q_ParametroLote) and company movement parameters.
    bool validaPeso = false, validaQtdePeca = false;
    double pesoMinimo = 0, pesoMaximo = 0;
    double idParametroLote = 0;
    bool retornoMateriaPrima = false;
    QString operacaoLote;
    double tipoMovimento = 0;
    QString especieMovimento, especieReprocessamento, especieReclassificacao;
    QVariant movimentoReprocessamento, movimentoReclassificacao;  // Q_Parametros, Null when unset

    // Window links.
    bool utilizaControlePC = false;
    bool imprimeEtiquetaPallet = false;
    double idPallet = 0;          // nId_Pallet
    bool barraProgresso = false;  // multiple labels with the quantity dialog there
    bool etiquetasInternas = false;
    QVector<double> idsEtiquetasInternas;

    // Slaughter lots of the box (rows with pieces), when the product carries them.
    bool loteAbateNaEtiqueta = false;
    QVector<TLoteAbate> lotesAbate;

    // Production process of the line, when the process panel is shown.
    bool comProcesso = false;
    double idProcesso = 0;
    QString agruparProcesso;
    bool utilizaProcessoProducao = false;

    // Receipt the product comes from (only when the line asks for it).
    QVariant idRecepcaoOrigem, idRastreioOrigem;
};

// The job, as the station's print flow fills it.
TEtiqueta MontaTrabalhoEtiqueta(const EstacaoImpressao& estacao, const PesagemConfirmada& pesagem);

// Weights of the job from the confirmed weighing. With `porPeca` (a return of raw material
// counted per piece) every weight is divided by the pieces and each label has one piece.
void AplicaPesos(TEtiqueta& e, const PesagemConfirmada& pesagem, bool porPeca, int qtdEtiquetas);
