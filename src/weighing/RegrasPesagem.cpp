/*
 * Implements the weighing rules that need no window. Tare sums and weight limits are rounded or
 * compared in whole grams through gramas, so sums of doubles land on exact grams. Each Recusa
 * function returns its refusal text, or an empty optional when the value passes. DecidePesoPadrao
 * takes one of three branches (fixed standard weight, variable standard weight, or none) and uses
 * PesagemAutomaticaDaLinha to set the automatic-weighing switch from the line type.
 */
#include "RegrasPesagem.h"

#include <cmath>

namespace {

// Weights compared in whole grams: doubles of kilograms are not exact.
qint64 gramas(double kg) { return std::llround(kg * 1000.0); }

// The 'g' format with 15 significant digits drops trailing zeros, so a limit of 5 prints as "5"
// and 2.5 prints as "2.5".
QString curto(double v) { return QString::number(v, 'g', 15); }

} // namespace

Tara ComporTara(const DadosTara& d) {
    Tara t;
    t.pesoEmbalagemExterna = d.pesoEmbalagem;
    // The deduction applies only with plastic packaging, and is the outer packaging minus the
    // plastic. For example, 0.8 − 0.05 = 0.75, so a base of 1.2 gives p_tara 0.45 before trolley,
    // hook and recipient are added.
    double deducao = 0;
    if (d.utilizaEmbalagemPlastica) {
        t.pesoEmbalagemAgregado = d.pesoEmbalagemPlastica;
        t.taraAgregada = d.pesoEmbalagem;
        deducao = d.pesoEmbalagem - d.pesoEmbalagemPlastica;
    }
    // The programmed tare (item plus order) is used when it is positive; otherwise the product's
    // total tare is used.
    const double base = d.taraEmbalagemPrg > 0 ? d.taraEmbalagemPrg : d.taraTotal;
    t.p_tara = base - deducao;
    if (d.tipoClassificacao == "CCO") {
        // The product's trolley tare is used when positive, else the company's. The hook tare is
        // added only when hooks are in use. For any other classification, both stay 0.
        t.carretilha = d.taraCarretilhaProduto > 0 ? d.taraCarretilhaProduto : d.taraCarretilhaEmpresa;
        if (d.utilizaGancheira) t.gancheira = d.taraGancheiraProduto > 0 ? d.taraGancheiraProduto : d.taraGancheiraEmpresa;
    }
    t.p_tara += t.carretilha + t.gancheira + d.taraTotalRecipiente;
    // Sums of kilograms keep whole grams, so the tare shown and stored is the one composed.
    t.p_tara = double(gramas(t.p_tara)) / 1000.0;
    return t;
}

TaraRecipiente CalculaTaraRecipiente(bool painelVisivel, int varas, double taraVara, double pesoRecipiente) {
    // When the recipient panel is hidden, both the total and the rods tare are 0.
    if (!painelVisivel) return {};
    const double taraVaras = varas * taraVara;
    // For example, 3 rods of 0.25 and a 1.5 recipient give a total of 2.25 and a rods tare of
    // 0.75.
    return {double(gramas(taraVaras + pesoRecipiente)) / 1000.0, double(gramas(taraVaras)) / 1000.0};
}

std::optional<QString> RecusaPecas(int pecas, double minimo, double maximo, bool validaQtdePeca) {
    if (pecas == 0 || !validaQtdePeca) return std::nullopt;
    // The int count is compared to a double limit. For example, with limits 5 and 10, 12 pieces
    // are refused with the text "(5 a 10)", while a maximum of 0 leaves any count above the
    // minimum accepted.
    const bool abaixo = minimo > 0 && pecas < minimo;
    const bool acima = maximo > 0 && pecas > maximo;
    if (!abaixo && !acima) return std::nullopt;
    return "A quantidade de peças informada está fora do intervalo configurado em Programação de Produção - Detalhes "
           "Programação de Produção - Aba - Produtos a Produzir (" +
           curto(minimo) + " a " + curto(maximo) + ") !";
}

std::optional<QString> RecusaDataImpressao(const QDate& data, const QDate& hoje, int dias) {
    // The window includes both ends: with 3 days and today the 10th, the 7th through the 13th
    // pass. A negative day count puts the start after the end, so then no date passes.
    const QDate inicio = hoje.addDays(-dias);
    const QDate fim = hoje.addDays(dias);
    if (data >= inicio && data <= fim) return std::nullopt;
    return "Data de Impressão não permitida! \r\nSão válidas apenas datas entre " + inicio.toString("dd/MM/yyyy") +
           " e " + fim.toString("dd/MM/yyyy") + " conforme limite de " + QString::number(dias) +
           " dias configurado nos parametros de produção, aba Pesagem Desossa!";
}

std::optional<QString> RecusaPesoPadraoVariavel(double pesoLiquidoBalanca, double pesoLiquidoProduto,
                                                double variacaoMinima, double variacaoMaxima,
                                                const Separadores& sep) {
    // The limits are checked in grams. For example, a nominal 1.000 with variations 0.050 and
    // 0.100 gives 950 to 1100 g, so a scale net of 1.1004 rounds to 1100 and passes.
    const double minimo = pesoLiquidoProduto - variacaoMinima;
    const double maximo = pesoLiquidoProduto + variacaoMaxima;
    const qint64 g = gramas(pesoLiquidoBalanca);
    if (g >= gramas(minimo) && g <= gramas(maximo)) return std::nullopt;
    return "Peso Líquido Inválido\rDeve estar entre " + RealParaTexto(minimo, 3, sep, true) + " Kg e " +
           RealParaTexto(maximo, 3, sep, true) + " Kg !";
}

bool PesagemAutomaticaDaLinha(const EntradaPesoPadrao& e, bool tipoIComoM) {
    const QString& t = e.tipoLinha;
    if (t == "D" || t == "E") return e.impressaoAutomaticaProducao;
    if (t == "M") return e.impressaoAutomaticaMiudos;
    // An "I" line counts only when it is treated as offal or the lot validates type I, and then it
    // follows the offal auto-print parameter. Any line type not listed returns false.
    if (t == "I") return (tipoIComoM || e.validaTipoI) && e.impressaoAutomaticaMiudos;
    if (t == "T") return e.impressaoAutomaticaTendal;
    return false;
}

EstadoPesoPadrao DecidePesoPadrao(const EntradaPesoPadrao& e) {
    EstadoPesoPadrao s;
    // The standard-weight rules apply only to an employee allowed standard weights, with the
    // product details open and no automatic standard weight.
    const bool regraProduto = e.funcionarioUsaPesoPadrao && e.detalhesProduto && !e.pesoPadraoAutomatico;
    s.pesagemAutomatica.marcado = e.pesagemAutomaticaAtual;
    s.multiplas.marcado = e.multiplasAtual;
    // Interruptor braces read as marcado, habilitado, visivel. A fixed standard weight is checked
    // and visible, and is enabled only without portioned-label reading. Without that reading,
    // automatic weighing is hidden and unchecked. With it, automatic weighing keeps its current
    // mark and is enabled unless the scale is request/response.
    if (regraProduto && e.permitePesoPadrao && e.tipoPesoPadrao == "A") {
        s.pesoPadrao = {true, !e.leituraEtiquetaPorcionado, true};
        if (e.leituraEtiquetaPorcionado) {
            s.pesagemAutomatica.habilitado = !e.prix;
        } else {
            s.pesagemAutomatica = {false, false, true};
        }
        s.multiplas.habilitado = true;
        s.pesoPadraoVariavel = {false, false, false};
        return s;
    }
    // A variable standard weight hides the fixed switch. Its automatic-weighing mark comes from
    // the line, with "I" counting only through validaTipoI, and the multiples switch is disabled
    // but keeps its mark.
    if (regraProduto && e.permitePesoPadrao && e.tipoPesoPadrao == "V") {
        s.pesoPadrao = {false, false, false};
        s.pesagemAutomatica.habilitado = !e.prix;
        s.pesagemAutomatica.marcado = e.prix ? false : PesagemAutomaticaDaLinha(e, false);
        s.multiplas.habilitado = false;
        s.pesoPadraoVariavel = {true, false, true};
        return s;
    }
    // With no standard weight, automatic weighing keeps its current mark. It is cleared for a
    // request/response scale, or recomputed with "I" treated as offal when the product or item
    // changed while the product field is enabled.
    s.pesoPadrao = {false, false, true};
    s.pesagemAutomatica.habilitado = !e.prix;
    if (e.prix)
        s.pesagemAutomatica.marcado = false;
    else if (e.produtoOuItemMudou && e.produtoHabilitado)
        s.pesagemAutomatica.marcado = PesagemAutomaticaDaLinha(e, true);
    s.multiplas = {false, false, true};
    s.pesoPadraoVariavel = {false, false, false};
    return s;
}
