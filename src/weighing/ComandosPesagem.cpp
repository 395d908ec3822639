/*
 * Builds the SQL text of the station's weighing lookups as lists of lines, with named placeholders
 * (:NAME) that the caller binds before running them. Several lookups cast the bound value to
 * numeric, so a value bound as text still compares as a number. No function here runs a query.
 * PrateleirasProduto is the only one whose text depends on an argument.
 */
#include "ComandosPesagem.h"

#include "platform/db/Dialect.h"

namespace comandos {

QStringList ListaBalanca() {
    // ROW_NUMBER minus 1 gives a zero-based index in port order. The inner GROUP BY folds several
    // items on one port into a single row that keeps the lowest item id. For example, items on
    // ports 1, 1 and 3 give INDICE 0 for port 1 and INDICE 1 for port 3.
    return {"SELECT /*PRG# 4902*/ ROW_NUMBER() OVER (ORDER BY X.PORTA) - 1 INDICE, X.PORTA,",
            "       X.ID_PARAMETRO_BALANCA_ITEM",
            "  FROM (SELECT PBI.PORTA, MIN(PBI.ID_PARAMETRO_BALANCA_ITEM) ID_PARAMETRO_BALANCA_ITEM",
            "          FROM KAPRO_PCP.PARAMETRO_BALANCA P",
            "          JOIN KAPRO_PCP.PARAMETRO_BALANCA_ITEM PBI ON PBI.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA",
            "         WHERE P.ESTACAO = :NOME_ESTACAO",
            "           AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
            "         GROUP BY PBI.PORTA) X",
            " ORDER BY X.PORTA"};
}

QStringList FuncionarioPesoPadrao() {
    // A row comes back only when the flag is 1, so the caller tests whether a row exists rather
    // than reading the value. The username is compared without regard to case.
    return {"SELECT /*PRG# 4902*/ UTILIZA_PESO_PADRAO FROM KAPRO_RH.FUNCIONARIO",
            "WHERE UPPER(USERNAME) = UPPER(:USERNAME)", "  AND UTILIZA_PESO_PADRAO = 1 "};
}

QStringList FuncionarioAlteraDataImpressa() {
    // Unlike FuncionarioPesoPadrao, this returns the flag whatever its value, so the caller must
    // read it.
    return {"SELECT /*PRG# 4902*/ PERMITE_ALTERAR_DATA_IMPRESSA FROM KAPRO_RH.FUNCIONARIO",
            "WHERE UPPER(USERNAME) = UPPER(:USERNAME)"};
}

QStringList Tara() {
    // The outer packaging: the order item's tare when it gives one, else the packaging's weight.
    const QString pesoEmbalagem =
        "CASE WHEN COALESCE(I.TARA_ORDEM_PRODUCAO, 0) <> 0 THEN I.TARA_ORDEM_PRODUCAO ELSE COALESCE(EMB.PESO, 0) END";
    // The LEFT JOINs keep the product row when no packaging or order item matches, and the
    // COALESCEs then give zeros. TARA_EMBALAGEM is the item's own tare when it has one; otherwise
    // it is the gross weight computed by PESO_BRUTO_PRODUTO minus the outer packaging weight. For
    // example, an order tare of 0.5 with packaging 0.2 gives PESO_EMBALAGEM 0.5; an order tare of
    // 0 gives 0.2.
    return {"SELECT /*PRG# 4902*/ COALESCE(EMB.UTILIZA_EMBALAGEM_PLASTICA, 0) UTILIZA_EMBALAGEM_PLASTICA,",
            "       COALESCE(EMB.PESO_EMBALAGEM_PLASTICA, 0) PESO_EMBALAGEM_PLASTICA,",
            "       " + pesoEmbalagem + " PESO_EMBALAGEM,",
            "       COALESCE(P.QUANTIDADE_EMBALAGEM, 0) QUANTIDADE_EMBALAGEM,",
            "       COALESCE(P.EMBALAGEM_INDIVIDUAL, 0) EMBALAGEM_INDIVIDUAL,",
            "       COALESCE(P.EMBALAGEM_COLETIVA, 0) EMBALAGEM_COLETIVA,",
            "       COALESCE(I.TARA_EMBALAGEM, 0) + COALESCE(I.TARA_ORDEM_PRODUCAO, 0) TARA_EMBALAGEM_PRG,",
            "       COALESCE(I.TARA_EMBALAGEM,",
            "                KAPRO_VEN.PESO_BRUTO_PRODUTO(P.SEQUENCIAL_PRODUTO, 0, CAST(:p_qtd_pc AS numeric), 1,",
            "                                             I.TARA_ORDEM_PRODUCAO) - " + pesoEmbalagem + ") TARA_EMBALAGEM,",
            "       KAPRO_VEN.PESO_BRUTO_PRODUTO(P.SEQUENCIAL_PRODUTO, 0, CAST(:p_qtd_pc AS numeric), 1, 0) TARA_TOTAL",
            "  FROM KAPRO_VEN.PRODUTO P",
            "  LEFT JOIN KAPRO_VEN.EMBALAGEM EMB ON EMB.ID_EMBALAGEM = P.ID_EMBALAGEM",
            "  LEFT JOIN KAPRO_PCP.ITEM_TABELA_PCP I ON I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
            "        AND I.ID_ITEM_TABELA_PCP = CAST(:id_item_tabela_pcp AS numeric)",
            " WHERE P.CODIGO_PRODUTO = CAST(:codigo_produto AS numeric)"};
}

QStringList RecipienteIndustrial() {
    return {"SELECT /*PRG# 4902*/ R.CODIGO, R.DESCRICAO, R.PESO, R.ID_RECIPIENTE_INDUSTRIAL",
            "  FROM KAPRO_PCP.RECIPIENTE_INDUSTRIAL R", " ORDER BY R.CODIGO"};
}

QStringList RecipienteProduto() {
    return {"SELECT /*PRG# 4902*/ P.UTILIZA_RECIPIENTE_INDUSTRIAL, P.TARA_VARA", "  FROM KAPRO_VEN.PRODUTO P",
            " WHERE P.CODIGO_PRODUTO = CAST(:codigo_produto AS numeric)"};
}

QStringList UltimoRecipiente() {
    // Truncates the server's clock to midnight, so the two conditions below cover exactly the
    // server's current day as the half-open range [today, tomorrow).
    const QString hoje = "DATE_TRUNC('day', " + kapro::db::dialect::serverTime() + ")";
    // The highest lot id is taken as the newest, and LIMIT 1 returns at most one row. No row comes
    // back when the product has no lot on the line today.
    return {"SELECT /*PRG# 4902*/ L.ID_RECIPIENTE_INDUSTRIAL, L.QTDE_VARA",
            "  FROM KAPRO_PCP.LOTE_ENTRADA L",
            "  JOIN KAPRO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = L.ID_TABELA_PCP",
            "  JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
            " WHERE T.ID_LINHA_PRODUCAO = :id_linha_producao",
            "   AND L.DATA_PRODUCAO >= " + hoje,
            "   AND L.DATA_PRODUCAO < " + hoje + " + INTERVAL '1 day'",
            "   AND P.CODIGO_PRODUTO = CAST(:codigo_produto AS numeric)",
            " ORDER BY L.ID_LOTE_ENTRADA DESC", " LIMIT 1"};
}

QStringList DiasLimiteProducao() {
    // COALESCE turns a null limit into 0, but a company with no PARAMETROS row still gets no row
    // at all.
    return {"SELECT /*PRG# 4902*/ COALESCE(P.DIAS_LIMITE_PRODUCAO, 0) DIAS_LIMITE_PRODUCAO",
            "  FROM KAPRO_PCP.PARAMETROS P", " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"};
}

QStringList SituacaoItem() {
    // The inner join to PRODUTO drops an item whose product row does not exist, so such an item
    // returns no row.
    return {"SELECT /*PRG# 4902*/ I.SITUACAO, I.QUANTIDADE_PRODUZIDA",
            "  FROM KAPRO_PCP.ITEM_TABELA_PCP I",
            "  JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
            " WHERE I.ID_ITEM_TABELA_PCP = CAST(:id_item_tabela_pcp AS numeric)"};
}

QStringList PesoLiquidoProduto() {
    return {"SELECT /*PRG# 4902*/ P.PESO_LIQUIDO FROM KAPRO_VEN.PRODUTO P",
            " WHERE P.CODIGO_PRODUTO = CAST(:CODIGO_PRODUTO AS numeric)"};
}

QStringList PrateleirasProduto(bool somenteLivres) {
    QStringList sql{"SELECT /*PRG# 4902*/ PA.ID_PRATELEIRA, I.ID_ITEM_PRATELEIRA",
                    "  FROM KAPRO_PCP.PRATELEIRA PA",
                    "  JOIN KAPRO_PCP.ITEM_PRATELEIRA I ON I.ID_PRATELEIRA = PA.ID_PRATELEIRA",
                    " WHERE PA.SEQUENCIAL_PRODUTO = :sequencial_produto"};
    // A free shelf item is one with no entry lot. The filter is appended before ORDER BY, which
    // must stay the last clause.
    if (somenteLivres) sql << "   AND I.ID_LOTE_ENTRADA IS NULL";
    sql << " ORDER BY PA.CORREDOR, PA.NUMERO_PRATELEIRA, I.ORDEM";
    return sql;
}

} // namespace comandos
