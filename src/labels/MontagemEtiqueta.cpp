/*
 * Builds a station's label job (TEtiqueta) from its settings (EstacaoImpressao) and one confirmed
 * weighing (PesagemConfirmada). MontaTrabalhoEtiqueta copies settings field by field, and derives
 * the movement species and type and the validity and freezing dates counted from the print date.
 * It calls AplicaPesos for the weights, which rounds each step to three decimals with Arredonda3.
 * The result depends only on the two inputs and on s.diasValidadeProduto, when that is called.
 */
#include "MontagemEtiqueta.h"

#include "NumeroCaixa.h"

#include <cmath>

namespace {

QDateTime meiaNoite(const QDate& d) { return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime(); }

QDateTime dataHora(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    // A QDate becomes that day's midnight; any other value goes through toDateTime.
    return v.typeId() == QMetaType::QDate ? meiaNoite(v.toDate()) : v.toDateTime();
}

bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

} // namespace

double Arredonda3(double x) {
    // A weight such as 2.0005 is held as 2.00049999...: the tolerance keeps its half.
    return std::copysign(std::floor(std::fabs(x) * 1000.0 + 0.5 + 1e-7), x) / 1000.0;
}

QString NumeroCaixaEstacao(double sequencial, const QString& formato, bool imprimeEmpresa,
                           const QString& codigoFabrica) {
    // A blank format falls back to nine zeros.
    return FormataNumeroCaixa(sequencial, formato.trimmed().isEmpty() ? QStringLiteral("000000000") : formato,
                              imprimeEmpresa, codigoFabrica);
}

void AplicaPesos(TEtiqueta& e, const PesagemConfirmada& p, bool porPeca, int qtdEtiquetas) {
    const auto r = Arredonda3;
    // Each subtraction is rounded before the next: tara 1.2, carretilha 0.3, gancheira 0.1,
    // embalagem agregada 0.05 and tara agregada 0.02 give 0.77.
    const double T = r(r(r(r(p.tara) - r(p.taraCarretilha)) - r(p.taraGancheira)) - r(p.pesoEmbalagemAgregado)) +
                     r(p.taraAgregada);
    if (porPeca) {
        // MontaTrabalhoEtiqueta asks for per-piece weights only when pecas > 1, so n is never 0 on
        // that path.
        const double n = p.pecas;
        e.pesoLiquido = r(p.pesoLiquido / n);
        // For example, a net weight of 10 with 0.5 aggregated tare over 4 pieces gives a gross
        // weight of 2.625 per label.
        e.pesoBruto = r((p.pesoLiquido + p.taraAgregada) / n);
        e.tara = r(T / n);
        e.taraEmbalagem = r(p.taraEmbalagem / n);
        e.taraCaixa = r(p.pesoEmbalagemExterna / n);
        e.qtdPC = 1;
        e.etiquetaRetornoMateriaPrima = true;
        // The return weight keeps the whole net weight, while each label carries only its share.
        e.pesoRetornoMateriaPrima = p.pesoLiquido;
        e.qtdeEtiquetaRetorno = qtdEtiquetas;
        return;
    }
    // Here net, gross and the packaging weights are copied unrounded; only the tare is rounded.
    e.pesoLiquido = p.pesoLiquido;
    e.pesoBruto = p.pesoLiquido + p.taraAgregada;
    e.tara = r(T);
    e.taraEmbalagem = p.taraEmbalagem;
    e.taraCaixa = p.pesoEmbalagemExterna;
    e.qtdPC = p.pecas;
}

TEtiqueta MontaTrabalhoEtiqueta(const EstacaoImpressao& s, const PesagemConfirmada& p) {
    TEtiqueta e;
    // In print-only mode the tesseira is not validated and the shelf fields stay as TEtiqueta
    // defaults them.
    const bool S = s.somenteImpressao;

    // Switches.
    e.utilizaRendimento = s.utilizaRendimento;
    e.geraLoteEntrada = true;
    e.geraProducaoAutomatica = s.preEtiquetaId > 0;
    if (e.geraProducaoAutomatica) {
        e.PreEtiquetaID = s.preEtiquetaId;
        e.PreEtiquetasLeitura = s.preEtiquetaLeitura;
        e.PreEtiquetaQtdePecas = s.preEtiquetaQtdePecas;
    }
    e.validaTesteira = !S;
    e.imprimeTesteira = s.imprimeTesteira;
    e.pesoPadraoReal = p.pesoPadraoReal;
    e.qtdEtiquetas = s.qtdEtiquetas;
    e.validaPeso = true;
    e.validaTara = true;
    e.tipoEmbalagem = 1;

    // Weights: a return of raw material counted per piece prints one label a piece.
    const bool porPeca = s.detalhesAbertos && s.retornoMpEtiquetaPorPeca && s.retornoMateriaPrima && p.pecas > 1;
    AplicaPesos(e, p, porPeca, s.qtdEtiquetas);

    e.numeroCaixa = s.numeroCaixa;

    // Shelves.
    if (!S) {
        // Lines D and E stock under estocagemProducao and line M under estocagemMiudos; the
        // weighing must also control shelves.
        const bool estoca = ((s.tipoLinha == "D" || s.tipoLinha == "E") && s.estocagemProducao) ||
                            (s.tipoLinha == "M" && s.estocagemMiudos);
        e.atualizaPrateleira = estoca && p.controlaPrateleira;
        e.tipoPrateleira = p.tipoPrateleira;
    }

    // Factory code, dates and order.
    e.imprimeCodigoFabricaCodBar = s.imprimeEmpresa;
    e.codigoFabricaCodBar = s.codigoFabrica;
    e.dataProducao = dataHora(s.dataProducao);
    e.dataImpressa = meiaNoite(p.dataImpressa);
    e.OrdemProducaoGenerica = s.generica == 0;
    e.origemProcessoLinha = s.tipoLinha;
    e.operacaoProcessoTela = s.operacao;
    e.numeroLote = s.numeroLote;

    // Limits, language, layouts, printer.
    e.qtdPcMinima = s.qtdMinimaPecas;
    e.qtdPcMaxima = s.qtdMaximaPecas;
    e.unidadeMedidaProduto = s.tipoUnidadeMedida;
    // An idioma of 0 falls back to idiomaPadrao.
    e.idIdioma = s.idioma != 0 ? s.idioma : s.idiomaPadrao;
    e.idLayoutImpressao = s.idLayoutImpressao;
    e.idLayoutImpressaoSecundaria = s.idLayoutImpressaoSecundaria;
    e.portaImpressora = s.portaImpressora.trimmed();

    // Lot parameters.
    e.validaPesoMinimoMaximo = s.validaPeso;
    e.validaQtdMinima = e.validaQtdMaxima = s.validaQtdePeca;
    e.pesoMinimo = s.pesoMinimo;
    e.pesoMaximo = s.pesoMaximo;
    e.codigoSif = s.codigoSif;
    e.idParametroLote = s.idParametroLote;
    e.tipoMovimento = s.tipoMovimento;
    e.idLinhaProducao = s.idLinhaProducao;
    e.codigoEmpresa = s.codigoEmpresa;

    // Movement.
    e.producao = s.producao || s.operacao == "PR" ? 1 : 0;
    e.reimpressao = s.reimpressao ? 1 : 0;
    e.reprocessamento = s.reprocessa ? 1 : 0;
    e.reclassificacao = s.reclassifica ? 1 : 0;
    // The previous lot is Null unless the job reprocesses.
    e.idLoteAnteriorRep = s.reprocessa ? QVariant(s.idLoteAnterior) : QVariant();
    const QString especieReprocessamento = s.especieReprocessamento.isEmpty() ? QStringLiteral("REP")
                                                                              : s.especieReprocessamento;
    const QString especieReclassificacao = s.especieReclassificacao.isEmpty() ? QStringLiteral("RCL")
                                                                              : s.especieReclassificacao;
    // Reprocessing wins when both apply; the movement type is replaced only when the setting is
    // not Null, otherwise s.tipoMovimento stays.
    if (s.reprocessa || s.operacaoLote == "RP") {
        e.especieMovimento = especieReprocessamento;
        if (!nulo(s.movimentoReprocessamento)) e.tipoMovimento = s.movimentoReprocessamento.toDouble();
    } else if (s.reclassifica || s.operacaoLote == "RC") {
        e.especieMovimento = especieReclassificacao;
        if (!nulo(s.movimentoReclassificacao)) e.tipoMovimento = s.movimentoReclassificacao.toDouble();
    } else {
        e.especieMovimento = s.especieMovimento;
    }

    // Validity, slaughter and freezing dates, sex.
    const QDateTime impressa = e.dataImpressa;
    // For origin T, validity is always the print date plus diasValidade, even when that is 0 or
    // negative. Other origins use the explicit date first, then diasValidade when positive, then
    // the product's days (0 without a function).
    if (s.origem != "T") {
        if (!nulo(s.dataValidade))
            e.dataValidade = dataHora(s.dataValidade);
        else if (s.diasValidade <= 0)
            e.dataValidade = impressa.addDays(qint64(s.diasValidadeProduto ? s.diasValidadeProduto() : 0));
        else
            e.dataValidade = impressa.addDays(qint64(s.diasValidade));
    } else {
        e.dataValidade = impressa.addDays(qint64(s.diasValidade));
    }
    e.dataAbate = nulo(s.dataAbate) ? QVariant() : QVariant(dataHora(s.dataAbate));
    // Freezing is dated only for origins other than T with a positive number of days; otherwise it
    // is Null.
    e.dataCongelamento = s.origem != "T" && s.diasCongelamento > 0
                             ? QVariant(impressa.addDays(qint64(s.diasCongelamento)))
                             : QVariant();
    e.sexo = s.origem != "T" ? s.sexo : QVariant();

    // Product and order item.
    e.idOrdemVenda = s.idOrdemVenda;
    e.sequencialPedido = s.sequencialPedido;
    e.idTabelaPcp = s.idTabelaPcp;
    e.idItemTabelaPcp = s.idItemTabelaPcp;
    e.sequencialProduto = s.sequencialProduto;
    e.codigoProduto = s.codigoProduto;
    e.idLocalProducao = s.idLocalProducao;

    // What the job reports to.
    e.validaPcPrdRastreabilidade = s.utilizaControlePC;
    e.janela.Q_Rastreabilidade = true;
    e.nomeTerminal = s.nomeTerminal;
    e.janela.Q_Resumo = true;
    if (s.imprimeEtiquetaPallet) {
        e.janela.Q_BuscaPallet = true;
        // The pallet id is set only when positive, and only for pallet labels.
        if (s.idPallet > 0) e.idPallet = s.idPallet;
    }
    e.janela.BarraProgressao = e.janela.BarraStatus = s.barraProgresso;
    e.janela.pnlConfirmaPesagem = true;
    e.janela.Q_EtiquetaInterna = s.etiquetasInternas;
    e.etiquetasInternas = s.idsEtiquetasInternas;

    // Slaughter lots with pieces.
    if (s.loteAbateNaEtiqueta) {
        e.atualizaLoteAbate = 1;
        for (const TLoteAbate& l : s.lotesAbate)
            if (l.quantidadePeca.toDouble() != 0) e.listaLoteAbate << l;
    }

    // Production process.
    if (s.comProcesso) {
        e.agruparProcesso = s.agruparProcesso;
        e.idProcesso = s.idProcesso;
        e.utilizaProcessoProducao = s.utilizaProcessoProducao;
        e.janela.Q_SaldoProducao = true;
    }

    // Industrial recipient and rods.
    if (p.usaRecipiente) {
        // The recipient is taken only when the weighing uses one, while rod tare and count are
        // always copied.
        e.idRecipienteIndustrial = p.idRecipienteIndustrial.toDouble();
        e.pesoRecipiente = p.pesoRecipiente;
    }
    e.taraTotalVara = p.taraTotalVara;
    e.qtdeVara = p.quantidadeVaras;

    e.idRecepcaoOrigem = s.idRecepcaoOrigem;
    e.idRastreioOrigem = s.idRastreioOrigem;
    return e;
}
