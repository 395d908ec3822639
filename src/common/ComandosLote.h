#pragma once

// The statements of the production lot, the slaughter lots and the production summary of the
// station (program 4902), and those of the lot-change dialog. Users are compared by equality:
// a user name is a value, never a pattern.

#include <QString>
#include <QStringList>

namespace comandos {

// Q_BuscaLote — the operator's lots of an operation: :codigo_empresa, :origem, :operacao,
// :username. Columns "Número do Lote", "Descrição", "Operação", id_parametro_lote.
QStringList BuscaLote();
// Q_BuscaLoteOP — the lot the order item names: :codigo_empresa, :origem, :id_tabela_pcp,
// :id_item_tabela_pcp, :username.
QStringList BuscaLoteOP();
// Q_ParametroLote of the station — a lot by number: :codigo_empresa, :numero_lote.
QStringList ParametroLote();
// Q_ValidaLote — the lot is the user's: :usuario, :id_parametro_lote.
QStringList ValidaLote();
// Q_Funcionario — the connected employee's rights on lots.
QStringList Funcionario();
// A row when the employee :USERNAME may change the lot.
QStringList FuncionarioAlteraLote();
// The order item keeps the lot for good: :id_parametro_lote, :id_tabela_pcp, :sequencial_produto.
QStringList AlteraLoteItem();

// Q_ParametroLote of the lot-change dialog — the lot typed, of the station's origin and
// operation and linked to the connected user: :codigo_empresa, :numero_lote, :origem, :operacao.
QStringList ParametroLoteDialogo();
// The lot search of the dialog: :CODIGO_EMPRESA, :ORIGEM, :OPERACAO, :USUARIO. Columns
// "Número do Lote", "Descrição".
QString PesquisaLote();

// Q_LoteAbateOrdemProducao — the slaughter lots that fed :id_tabela_pcp; :sequencia 0 = all.
QStringList LoteAbateOrdemProducao();
// Q_UltimoLoteInformado — the slaughter lots of the product's last label in the order:
// :codigo_produto, :id_tabela_pcp.
QStringList UltimoLoteInformado();
// Q_ResumoLote — the slaughter lots of a label: :id_lote_entrada, newest first.
QStringList ResumoLote();
// Q_Resumo — the labels of this terminal for the order: :id_tabela_pcp, :nome_terminal,
// :filtra_processo, :id_processo; newest first, a reversed one marked "Estornada" (SITUACAO).
// :em_curso lists (comma-separated, "" for none) the labels whose print outcome is not known
// yet: they are left out.
QStringList Resumo();
// Whether the slaughter destination of a sales order (:id_ordem_venda), or the domestic default
// destination, asks for slaughter lots on the label.
QStringList LoteAbateDestinoOrdemVenda();
QStringList LoteAbateDestinoPadrao();

} // namespace comandos
