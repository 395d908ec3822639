/*
 * Pure rules for the print date: whether the operator may change it, the production day, and the
 * date the print-date field starts with. DataProducao's result is the last fallback of
 * DataCampoImpressao. None of these functions keeps state.
 */
#include "DataImpressao.h"

#include "common/DiaProducao.h"

bool DataFixadaPelaLinha(const QString& operacao, const QString& tipoLinha, bool linhaPermiteAlterar) {
    return operacao != "RP" && tipoLinha != "T" && !linhaPermiteAlterar;
}

bool PermiteAlterarDataImpressao(const EntradaAlteracaoData& e) {
    // A date fixed by the line wins over every other flag. In reprocessing ("RP") or on a "T"
    // line, the remaining flags decide.
    if (DataFixadaPelaLinha(e.operacao, e.tipoLinha, e.linhaPermiteAlterar)) return false;
    return !e.dataInformadaOrdem && e.funcionarioPermite && !e.dataDoAbate && !e.leituraPorcionado;
}

QDate DataProducao(const QDateTime& servidor, const QTime& horaInicioDia, const QString& tipoLinha,
                   const DatasProduto& d) {
    if (tipoLinha != "T" && d.detalhesAbertos && d.dataProducao.isValid()) return d.dataProducao;
    return DiaProducao(servidor, horaInicioDia);
}

QDate DataCampoImpressao(const QString& tipoLinha, const DatasProduto& d, bool dataDoAbate, const QDate& dataProducao) {
    // On "T" lines, or while product details are closed, the field always takes the production
    // day. Otherwise it takes the first valid date among label, production and slaughter, where
    // slaughter counts only when dataDoAbate is set.
    if (tipoLinha == "T" || !d.detalhesAbertos) return dataProducao;
    if (d.dataEtiqueta.isValid()) return d.dataEtiqueta;
    if (d.dataProducao.isValid()) return d.dataProducao;
    if (dataDoAbate && d.dataAbate.isValid()) return d.dataAbate;
    return dataProducao;
}
