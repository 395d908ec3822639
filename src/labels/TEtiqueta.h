#pragma once

// TEtiqueta: one label print job, filled by the station window (production weighing, second
// copies, reprints, pallet labels) and copied into the label thread. Values only: everything
// the job needs travels as a copy, so a job that waits for the printer port never sees what
// the window has changed since (the next box's internal labels, say). Where the window's
// controls and queries are concerned the job only says which of them it reports to; the
// window's side of the label thread (EfeitosGeraEtiqueta) knows the controls themselves.

#include "common/Numeros.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

// Pieces of one slaughter lot in the box.
struct TLoteAbate {
    QVariant idLoteAbate;
    QVariant quantidadePeca;
};

// The window's controls and queries a job reports to (each "may be nil" in the job record).
struct VinculosJanela {
    bool BarraProgressao = false;     // a gauge: started at 0 of qtdEtiquetas, advanced per label printed
    bool BarraStatus = false;         // a status bar: "Etiquetas Impressas: k de n"
    bool Q_Rastreabilidade = false;   // reopened after each label
    bool Q_Resumo = false;
    bool Q_BuscaPallet = false;
    bool Q_SaldoProducao = false;
    bool pnlConfirmaPesagem = false;  // shown for a moment after each label that went well
    bool Q_EtiquetaInterna = false;   // reopened once the box's internal labels are linked
};

struct TEtiqueta {
    VinculosJanela janela;
    // Ids of the internal labels read for this box (column ID of the window's query), copied
    // when the job was built.
    QVector<double> etiquetasInternas;

    int iteracaoEtiquetas = 0;  // label being processed (set by the thread)
    int qtdEtiquetas = 0;       // labels in the job; 0 or less counts as 1

    bool geraLoteEntrada = false;
    bool geraProducaoAutomatica = false;
    bool validaTesteira = false;
    bool seta2ViaImpressa = false;
    QVariant idMotivoSegundaVia;
    // A reprint of a stored label, for the station log only: the last-label reprint (or else a
    // second copy), and the box's own product and net weight. The layout's parameters keep the
    // job's empty product and weight, as reprints always had them.
    bool reimpressaoUltimaEtiqueta = false;
    QString produtoReimpresso;
    double pesoReimpresso = 0;
    bool validaPcPrdRastreabilidade = false;
    bool atualizaPrateleira = false;
    QString tipoPrateleira;  // "P" shelves of the product, "A" loose shelves
    bool usaSpoolImpressora = false;
    bool imprimeTesteira = false;
    bool utilizaRendimento = false;
    bool OrdemProducaoGenerica = false;
    bool retornoValidacaoTesteira = false;  // outcome of the last label (set by the thread)

    bool validaQtdMinima = false;
    int qtdPcMinima = 0;
    bool validaQtdMaxima = false;
    int qtdPcMaxima = 0;
    bool validaPesoMinimoMaximo = false;
    double pesoMinimo = 0;
    double pesoMaximo = 0;

    double PreEtiquetaID = 0;
    double PreEtiquetaQtdePecas = 0;
    QString PreEtiquetasLeitura;

    QVariant idLoteEntradaGerado;  // the job's last stored label (set by the thread)

    QString origemProcessoLinha;   // "D", "E", "M", "I" or "T"
    QString operacaoProcessoTela;  // "PR" or "RP"

    double sequencialProduto = 0;
    QString codigoProduto;
    QString unidadeMedidaProduto;  // "U" units, otherwise weight

    QString portaImpressora;

    int qtdPC = 0;
    bool validaTara = false;
    double tara = 0;
    double taraEmbalagem = 0;
    double taraCaixa = 0;
    bool validaPeso = false;
    double pesoLiquido = 0;
    double pesoBruto = 0;

    QDateTime dataProducao;
    QDateTime dataImpressa;
    QDateTime dataValidade;
    QVariant dataAbate;
    QVariant dataCongelamento;
    QVariant sexo;

    int producao = 0;
    int reimpressao = 0;
    int reprocessamento = 0;
    int reclassificacao = 0;
    double tipoMovimento = 0;
    QString especieMovimento;

    QString numeroCaixa;  // "ISENTO" in any letter case: no box number
    QString codigoSif;
    double numeroLote = 0;
    double idParametroLote = 0;

    QVariant idLocalProducao;
    QVariant tipoEmbalagem;
    QVariant idOrdemVenda;
    QVariant sequencialPedido;
    QVariant idTabelaPcp;
    QVariant idItemTabelaPcp;
    QVariant idLoteAnteriorRep;
    QVariant idPallet;
    QVariant idLoteEntrada;  // existing label (second copies)

    QString cracha;
    QVariant idCarcacaPesagem;
    QVariant idGancheira;
    int banda = 0;
    QVariant codigoCliente;
    QVariant codigoProdutoSimilar;
    QVariant sequencialProdutoSimilar;
    QString rastreabilidade;

    double idLinhaProducao = 0;
    QVariant codigoEmpresa;
    QVariant idIdioma;

    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;
    QString sqlFixaImpressao;

    bool imprimeCodigoFabricaCodBar = false;
    QString codigoFabricaCodBar;

    int atualizaLoteAbate = 0;  // 1 = add listaLoteAbate's pieces to the label
    QVector<TLoteAbate> listaLoteAbate;

    QString nomeTerminal;
    double pesoPadraoReal = 0;

    bool utilizaProcessoProducao = false;
    double idProcesso = 0;
    QString agruparProcesso;

    double qtdeVara = 0;
    double idRecipienteIndustrial = 0;
    double taraTotalVara = 0;
    double pesoRecipiente = 0;

    QVariant idRecepcaoOrigem;
    QVariant idRastreioOrigem;

    bool etiquetaRetornoMateriaPrima = false;
    double pesoRetornoMateriaPrima = 0;
    double qtdeEtiquetaRetorno = 0;

    // How numbers are written in this job's messages: the station's separators while its window
    // exists ("." decimal, "," thousands), copied like everything else.
    Separadores separadores{'.', ','};
};

// "ISENTO" in any letter case: the job's boxes carry no number.
bool CaixaIsenta(const QString& numeroCaixa);
