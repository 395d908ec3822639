// Operations of the station window whose work arrives with the order and product selection,
// the production lot and summaries, the standard weight and print date, the stops and the
// production balance. Each records that it ran, so the keys and buttons that reach them can
// be checked now.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ControleParadaProducao.h"

#include <QFrame>

// Order and product selection.
void TF_ImpressaoEtiquetas::btnProdutoClick() { registra("btnProdutoClick"); }
void TF_ImpressaoEtiquetas::Edit2Exit() { registra("Edit2Exit"); }
void TF_ImpressaoEtiquetas::AbreOrdemProducao() { registra("AbreOrdemProducao"); }
void TF_ImpressaoEtiquetas::atualizarGridProdutosProcessos() { registra("atualizarGridProdutosProcessos"); }

// Production lot, slaughter lots and production summary.
void TF_ImpressaoEtiquetas::BuscaLote() { registra("BuscaLote"); }
void TF_ImpressaoEtiquetas::B_LoteClick() { registra("B_LoteClick"); }
void TF_ImpressaoEtiquetas::b_confirmaLoteClick() { registra("b_confirmaLoteClick"); }
void TF_ImpressaoEtiquetas::CarregaUltimosLotesAbate() { registra("CarregaUltimosLotesAbate"); }
void TF_ImpressaoEtiquetas::ConfiguraPainelLoteAbate() { registra("ConfiguraPainelLoteAbate"); }
void TF_ImpressaoEtiquetas::BuscaResumoProducao() { registra("BuscaResumoProducao"); }

// Standard weight and print date.
void TF_ImpressaoEtiquetas::ConfiguraPesoPadrao() { registra("ConfiguraPesoPadrao"); }
void TF_ImpressaoEtiquetas::ConfiguraDataImpressao() { registra("ConfiguraDataImpressao"); }
void TF_ImpressaoEtiquetas::DefineDataProducao() { registra("DefineDataProducao"); }

// Production stops and balance.
void TF_ImpressaoEtiquetas::b_pararClick() {
    registra("b_pararClick");
    if (!pnlParar->isVisibleTo(this)) return;
    F_ControleParadaProducao->setIdTabelaPCP(id_tabela_pcp_new.toDouble());
    F_ControleParadaProducao->ativaParadaProducao();
}
void TF_ImpressaoEtiquetas::B_SaldoProducaoClick() { registra("B_SaldoProducaoClick"); }
