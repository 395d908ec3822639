#pragma once

// The statements of the station's weighing: the scale list, the tare of a box, the industrial
// recipients, the employee's weighing permissions and the confirmation's lookups. Values are
// always bound (:NAME); the window opens them with its own queries.

#include <QStringList>

namespace comandos {

// The station's scale ports (Q_ListaBalanca): one row per distinct port of its scale items,
// INDICE (0-based), PORTA and the smallest item of that port; :CODIGO_EMPRESA, :NOME_ESTACAO.
QStringList ListaBalanca();

// The employee may use standard weights (a row when so); :USERNAME.
QStringList FuncionarioPesoPadrao();
// The employee may change the print date (PERMITE_ALTERAR_DATA_IMPRESSA); :USERNAME.
QStringList FuncionarioAlteraDataImpressa();

// The tare of a box (Q_Tara): the packaging of the product and the tares the order item gives,
// for :codigo_produto, :id_item_tabela_pcp and :p_qtd_pc pieces.
QStringList Tara();
// The industrial recipients with their weight (Q_RecipienteIndustrial), by code.
QStringList RecipienteIndustrial();
// The product's recipient settings (UTILIZA_RECIPIENTE_INDUSTRIAL, TARA_VARA); :codigo_produto.
QStringList RecipienteProduto();
// The recipient and rods of the product's newest label of today on the line;
// :id_linha_producao, :codigo_produto.
QStringList UltimoRecipiente();

// The company's days limit around today for the print date (DIAS_LIMITE_PRODUCAO, 0 when
// none); :CODIGO_EMPRESA.
QStringList DiasLimiteProducao();
// The order item's situation; :id_item_tabela_pcp.
QStringList SituacaoItem();
// The product's nominal net weight (PESO_LIQUIDO); :CODIGO_PRODUTO.
QStringList PesoLiquidoProduto();
// The product's shelf positions (all, or only the free ones); :sequencial_produto.
QStringList PrateleirasProduto(bool somenteLivres);

} // namespace comandos
