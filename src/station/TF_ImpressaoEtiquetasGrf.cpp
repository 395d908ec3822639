// The station window's graphic packages (GRF): which packages the current order's layouts
// need, and the button that sends them to a printer.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ImpressaoEtiquetaInternaGRF.h"
#include "common/U_KAPRO.h"
#include "platform/ui/Dialogs.h"

#include <QPushButton>

#include <memory>

namespace {
const QStringList sqlGrf{
    "SELECT /*PRG# 4902*/ I.ID_ITEM_TABELA_PCP, I.ID_TABELA_PCP, COALESCE(I.ID_LAYOUT_EXP, M.ID_LAYOUT_EXP) ID_LAYOUT_EXP,",
    "       I.ID_LAYOUT_EXP_SECUNDARIO, I.ID_LAYOUT_EXP_REPROCESSO, I.ID_LAYOUT_ETIQUETA_PALLET,",
    "       PM.LAYOUT_PALLET_HOMOGENEO, I.SEQUENCIAL_PRODUTO, I.CODIGO_EMPRESA",
    "  FROM KAPRO_PCP.ITEM_TABELA_PCP I",
    "  JOIN KAPRO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP",
    "  JOIN KAPRO_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO",
    "  JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
    "  LEFT JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
    "  LEFT JOIN KAPRO_PCP.PARAMETROS PM ON PM.CODIGO_EMPRESA = L.CODIGO_EMPRESA",
    " WHERE I.ID_TABELA_PCP IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 88)",
    " ORDER BY I.ID_ITEM_TABELA_PCP"};
const QStringList sqlCarregaGrf{
    "SELECT /*PRG# 4902*/ DISTINCT G.ID_LAYOUT_EXP, G.ID_PACOTE_GRF, P.DESCRICAO",
    "  FROM KAPRO_VEN.LAYOUT_EXP_GRF G",
    "  JOIN KAPRO_PCP.PACOTE_GRF P ON P.ID_PACOTE_GRF = G.ID_PACOTE_GRF",
    "  JOIN KAPRO_PCP.ITEM_TABELA_PCP I ON G.ID_LAYOUT_EXP IN (I.ID_LAYOUT_EXP, I.ID_LAYOUT_EXP_SECUNDARIO,",
    "                                                          I.ID_LAYOUT_EXP_REPROCESSO, I.ID_LAYOUT_ETIQUETA_PALLET)",
    " WHERE I.ID_TABELA_PCP = :ID_TABELA_PCP"};
} // namespace

// The SQL texts are set only when a query has none, so a text set elsewhere is kept. Closing first
// lets Q_GRFBeforeOpen refill IN-clause key 88 before the open, and Q_GRFAfterOpen then goes on to
// the package query.
void TF_ImpressaoEtiquetas::AbreQ_GRF() {
    registra("Q_GRF");
    if (Q_GRF.sql().isEmpty()) Q_GRF.setSql(sqlGrf);
    if (Q_CarregaGRF.sql().isEmpty()) Q_CarregaGRF.setSql(sqlCarregaGrf);
    Q_GRF.close();
    Q_GRFBeforeOpen();
    Q_GRF.open();
    Q_GRFAfterOpen();
}

// Key 88 is cleared every time and gets a value only from an open order row that has
// ID_TABELA_PCP. Without one, the subquery in sqlGrf matches nothing and Q_GRF opens empty.
void TF_ImpressaoEtiquetas::Q_GRFBeforeOpen() {
    LimpaClausulaIn(88);
    if (Q_OrdemProducao.active() && !Q_OrdemProducao.eof() && Q_OrdemProducao.fieldIndex("ID_TABELA_PCP") >= 0)
        InsereClausulaIn(88, Q_OrdemProducao.fieldByName("ID_TABELA_PCP").asFloat());
}

// Key 88 holds at most one number, so every Q_GRF row carries the same ID_TABELA_PCP. Reading it
// from the first row therefore covers the whole order.
void TF_ImpressaoEtiquetas::Q_GRFAfterOpen() {
    if (Q_GRF.isEmpty()) return;
    Q_GRF.first();
    Q_CarregaGRF.close();
    Q_CarregaGRF.paramByName("ID_TABELA_PCP").setAsFloat(Q_GRF.fieldByName("ID_TABELA_PCP").asFloat());
    Q_CarregaGRF.open();
    Q_CarregaGRFAfterOpen();
}

// For example, an order with three items whose layouts share two packages gives two distinct rows,
// and the button shows.
void TF_ImpressaoEtiquetas::Q_CarregaGRFAfterOpen() {
    // Only an order whose layouts need graphic packages offers the button.
    btnCarregarGRF->setVisible(!Q_CarregaGRF.isEmpty());
}

void TF_ImpressaoEtiquetas::btnCarregarGRFClick() {
    registra("btnCarregarGRFClick");
    std::unique_ptr<TF_ImpressaoEtiquetaInternaGRF> pacotes(Cria<TF_ImpressaoEtiquetaInternaGRF>(this));
    // Key 99 is rebuilt on each click: five columns per Q_GRF row, with duplicates kept. With two
    // items that makes ten values, including LAYOUT_PALLET_HOMOGENEO from the company parameters,
    // even when it is absent.
    LimpaClausulaIn(99);
    // Every layout of every item, an empty one as 0, as the package dialog reads them.
    for (Q_GRF.first(); Q_GRF.active() && !Q_GRF.eof(); Q_GRF.next())
        for (const char* coluna : {"ID_LAYOUT_EXP", "ID_LAYOUT_EXP_SECUNDARIO", "ID_LAYOUT_EXP_REPROCESSO",
                                   "ID_LAYOUT_ETIQUETA_PALLET", "LAYOUT_PALLET_HOMOGENEO"})
            InsereClausulaIn(99, Q_GRF.fieldByName(coluna).asFloat());
    // execModal returns only after the package dialog closes, and unique_ptr then destroys it when
    // this method returns.
    kapro::ui::Shown s;
    s.kind = "janela";
    s.title = pacotes->windowTitle();
    kapro::ui::execModal(pacotes.get(), s);
}
