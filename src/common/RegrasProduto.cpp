/*
 * Rules for a confirmed product, computed only from values the caller passes in; nothing here
 * reads the database or the clock.
 */
#include "RegrasProduto.h"

namespace produto {

LimitesPeso LimitesPesoProduto(const QString& tipoLinha, double pesoBruto, double limiteMinimoItem,
                               double limiteMaximoItem) {
    // A gross weight of 20 gives a maximum of 38 and a minimum of 18; the item's own limits are
    // ignored on this line.
    if (tipoLinha == "T") return {pesoBruto * 1.9, pesoBruto * 0.9};
    return {limiteMaximoItem > 0 ? limiteMaximoItem : pesoBruto * 1.7,
            limiteMinimoItem > 0 ? limiteMinimoItem : pesoBruto * 0.7};
}

PecasPadrao PecasPadraoProduto(const QString& tipoLinha, const DadosPecas& d) {
    if (tipoLinha == "T") {
        if (d.linhaInformaPecas) return {d.exigeEtiquetaInterna ? 1 : d.quantidadeEmbalagem, true};
        return {1, false};
    }
    // The checks run in this order, so an internal label wins over a portioned label, and a
    // portioned label wins over slaughter lots.
    if (d.exigeEtiquetaInterna) return {1, false};
    if (d.etiquetaPorcionado) return {d.pecasPorcionado, false};
    if (d.loteAbateNaEtiqueta) return {0, false};
    if (d.linhaInformaPecas) {
        const bool faixaUnica = d.qtdMinimaPecas > 0 && d.qtdMaximaPecas > 0 && d.qtdMinimaPecas == d.qtdMaximaPecas;
        return {faixaUnica ? d.qtdMinimaPecas : d.quantidadeEmbalagem, true};
    }
    return {1, false};
}

int TamanhoFonteDescricao(const QString& descricao) {
    if (descricao.size() <= 30) return 24;
    if (descricao.size() <= 40) return 21;
    return 18;
}

QDate DiaProducao(const QDateTime& agora, const QString& horaInicioDia) {
    const QString inicio = horaInicioDia.trimmed();
    const QDate dia = agora.date();
    // Compares zero-padded "HH:mm" texts: with "05:00" as the start, 03:40 still belongs to the
    // day before.
    if (!inicio.isEmpty() && agora.time().toString("HH:mm") < inicio) return dia.addDays(-1);
    return dia;
}

} // namespace produto
