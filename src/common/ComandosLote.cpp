/*
 * Supplies the SQL texts for lot parameters, slaughter lots and the station's box summary. Each
 * function returns a fresh text, mostly as a list of lines, and one as a single string with
 * newlines. Values come in as named parameters (":name"), except where the current database user
 * is spliced into the text through the dialect. No function runs anything itself.
 */
#include "ComandosLote.h"

#include "platform/db/Dialect.h"

namespace comandos {

// Lists the lots linked to `:username` in `parametro_lote_usuario`, for one company, origin and
// operation, ordered by lot number. The quoted aliases become the column headings.
QStringList BuscaLote() {
    return {"select /*PRG# 4902*/ t.Numero_Lote \"Número do Lote\", t.DESCRICAO \"Descrição\", t.Operacao \"Operação\",",
            "       t.id_parametro_lote",
            "  from kapro_pcp.parametro_lote t, kapro_pcp.parametro_lote_usuario u",
            " where T.CODIGO_EMPRESA = :codigo_empresa",
            "   and t.id_parametro_lote = u.id_parametro_lote",
            "   and t.Origem = :origem",
            "   and t.operacao = :operacao",
            "   and u.usuario = :username",
            " order by t.numero_lote"};
}

// Like `BuscaLote`, but limited to the lot set on one item of the production table, and with no
// ordering.
QStringList BuscaLoteOP() {
    return {"select /*PRG# 4902*/ t.Numero_Lote \"Número do Lote\", t.DESCRICAO \"Descrição\", t.Operacao \"Operação\",",
            "       t.id_parametro_lote",
            "  from kapro_ven.produto p, kapro_pcp.item_tabela_pcp i, kapro_pcp.parametro_lote t,",
            "       kapro_pcp.parametro_lote_usuario u",
            " where p.sequencial_produto = i.sequencial_produto",
            "   and i.id_parametro_lote = t.id_parametro_lote",
            "   and t.id_parametro_lote = u.id_parametro_lote",
            "   and t.codigo_empresa = :codigo_empresa",
            "   and t.Origem = :origem",
            "   and i.id_item_tabela_pcp = :id_item_tabela_pcp",
            "   and i.id_tabela_pcp = :id_tabela_pcp",
            "   and u.usuario = :username"};
}

// Reads a lot's validation flags by company and lot number, with no user filter.
QStringList ParametroLote() {
    return {"select /*PRG# 4902*/ t.id_parametro_lote, t.descricao, t.valida_peso, t.operacao operacao_lote,",
            "       t.amostra, t.valida_qtde_peca, t.sobra_producao, t.retorno_materia_prima",
            "  from kapro_pcp.parametro_lote t",
            " where t.codigo_empresa = :codigo_empresa",
            "   and t.numero_lote = :numero_lote"};
}

// Returns a row only when the user is linked to that lot, so an empty result means the lot is not
// allowed for them.
QStringList ValidaLote() {
    return {"select /*PRG# 4902*/ p.id_parametro_lote",
            "  from kapro_pcp.parametro_lote p, kapro_pcp.parametro_lote_usuario u",
            " where p.id_parametro_lote = u.id_parametro_lote",
            "   and u.usuario = :usuario",
            "   and p.id_parametro_lote = :id_parametro_lote"};
}

// The user is written into the text from `dialect::currentUser()`, not passed as a parameter.
QStringList Funcionario() {
    return {"SELECT PERMITE_REIMPRESSAO_ETIQUETAS, PERMITE_ALTERAR_LOTE_IMP_EQTA, SOLICITA_SENHA_ALTERA_LOTE",
            "  FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = " + kapro::db::dialect::currentUser()};
}

// Compares user names without regard to case, and returns a row only when the lot-change flag is
// 1.
QStringList FuncionarioAlteraLote() {
    return {"SELECT /*PRG# 4902*/ 1 FROM KAPRO_RH.FUNCIONARIO", "WHERE UPPER(USERNAME) = UPPER(:USERNAME)",
            "  AND PERMITE_ALTERAR_LOTE_IMP_EQTA = 1"};
}

// Updates every item of the table that has that product, not a single item row.
QStringList AlteraLoteItem() {
    return {" update /*PRG# 4902*/ kapro_pcp.item_tabela_pcp ", "    set id_parametro_lote = :id_parametro_lote ",
            "  where id_tabela_pcp     = :id_tabela_pcp ", "    and sequencial_produto = :sequencial_produto "};
}

// The current user comes from the dialect, trimmed before it is compared with the linked users.
QStringList ParametroLoteDialogo() {
    return {"select t.id_parametro_lote, t.descricao, t.valida_qtde_peca, t.numero_lote, t.valida_peso",
            "  from kapro_pcp.parametro_lote t, kapro_pcp.parametro_lote_usuario u",
            " where t.codigo_empresa = :codigo_empresa",
            "   and t.numero_lote = :numero_lote",
            "   and t.origem = :origem",
            "   and t.operacao = :operacao",
            "   and t.id_parametro_lote = u.id_parametro_lote",
            "   and u.usuario = TRIM(" + kapro::db::dialect::currentUser() + ")"};
}

// A single string with upper-case parameter names; the parameter names differ from those of
// `BuscaLote`.
QString PesquisaLote() {
    return "select t.Numero_Lote \"Número do Lote\", T.DESCRICAO \"Descrição\"\n"
           "  from kapro_pcp.parametro_lote t, kapro_pcp.parametro_lote_usuario u\n"
           " where t.id_parametro_lote = u.id_parametro_lote\n"
           "   and T.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
           "   and t.Origem = :ORIGEM\n"
           "   and t.operacao = :OPERACAO\n"
           "   and u.usuario = :USUARIO";
}

// Passing `:sequencia` 0 matches every sequence, while 3 keeps only sequence 3. Grouping leaves
// one row per lot, with the highest lot number first.
QStringList LoteAbateOrdemProducao() {
    return {"select /*PRG# 4902*/ lo.numero_lote, opl.id_lote_abate",
            "  from kapro_pcp.ordem_producao op, kapro_pec.lote_abate lo, kapro_pcp.ordem_producao_lote opl",
            " where opl.id_ordem_producao = op.id_ordem_producao",
            "   and lo.id_lote_abate = opl.id_lote_abate",
            "   and op.id_tabela_pcp = :id_tabela_pcp",
            "   and lo.sequencia = CASE WHEN :sequencia = 0 THEN lo.sequencia ELSE :sequencia END",
            " group by lo.numero_lote, opl.id_lote_abate",
            " order by lo.numero_lote desc"};
}

// Takes the newest entry (the largest `id_lote_entrada`) for the product code and table, and lists
// its slaughter lots in link order.
QStringList UltimoLoteInformado() {
    return {"select /*PRG# 4902*/ l.numero_lote, l.id_lote_abate, l.sequencia, ll.quantidade_peca",
            "  from kapro_pcp.lote_entrada_lote_abate ll, kapro_pec.lote_abate l",
            " where l.id_lote_abate = ll.id_lote_abate",
            "   and ll.id_lote_entrada = (select max(le.id_lote_entrada)",
            "                               from kapro_pcp.lote_entrada le, kapro_ven.produto p",
            "                              where p.sequencial_produto = le.sequencial_produto",
            "                                and p.codigo_produto = CAST(:codigo_produto AS numeric)",
            "                                and le.id_tabela_pcp = :id_tabela_pcp)",
            " order by ll.id_lote_entrada_lote_abate"};
}

// Lists one entry's slaughter lots, the most recent link first.
QStringList ResumoLote() {
    return {"select /*PRG# 4902*/ lo.numero_lote, l.quantidade_peca, l.id_lote_entrada_lote_abate, l.id_lote_entrada,",
            "       l.id_lote_abate, lo.sequencia",
            "  from kapro_pcp.lote_entrada_lote_abate l, kapro_pec.lote_abate lo",
            " where lo.id_lote_abate = l.id_lote_abate",
            "   and l.id_lote_entrada = :id_lote_entrada",
            " order by l.id_lote_entrada_lote_abate desc"};
}

// With `:filtra_processo` 0 every process is listed, and with 1 only `:id_processo`. `:em_curso`
// is a comma list of entry ids to leave out, such as "15,16". A null or empty value gives an empty
// array, so nothing is excluded. Reversed entries read 'Estornada'.
QStringList Resumo() {
    return {"select /*PRG# 4902*/ l.id_lote_entrada, pr.codigo_produto, to_char(l.data_etiqueta,'HH24:MI') hora,",
            "       l.numero_caixa, l.peso,",
            "       case when l.estorno = 1 then 'Estornada' end situacao",
            "  from kapro_pcp.lote_entrada l, kapro_ven.produto pr",
            " where l.id_tabela_pcp = :id_tabela_pcp",
            "   and pr.sequencial_produto = l.sequencial_produto",
            "   and l.nome_terminal = :nome_terminal",
            "   and ((:filtra_processo = 0) or (:filtra_processo = 1 and l.id_processo = :id_processo))",
            "   and not (l.id_lote_entrada = any (CAST(string_to_array(coalesce(CAST(:em_curso AS text), ''), ',') AS numeric[])))",
            " order by l.data_etiqueta desc, l.id_lote_entrada desc"};
}

// Reads the slaughter-lot setting of the destination named by the sales order.
QStringList LoteAbateDestinoOrdemVenda() {
    return {" select d.lote_abate_testeira ", "   from kapro_ven.ordem_venda o  ", "       ,kapro_pec.destino_abate d  ",
            "  where o.id_destino_abate = d.id_destino_abate  ", "    and o.id_ordem_venda = :id_ordem_venda  "};
}

// Reads the same setting for domestic-market destinations of type 'D'.
QStringList LoteAbateDestinoPadrao() {
    return {" select d.lote_abate_testeira ", "   from kapro_pec.destino_abate d  ", "  where d.mercado_interno = 1  ",
            "    and d.tipo_destino = 'D' "};
}

} // namespace comandos
