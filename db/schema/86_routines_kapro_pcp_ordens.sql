-- Resumo da produção por item de ordem (KAPRO_PCP.RESUMO_PRODUCAO_ITEM),
-- mantido pelos gatilhos de KAPRO_PCP.LOTE_ENTRADA na mesma transação das
-- etiquetas: uma etiqueta gravada, movida de item, repesada ou apagada muda o
-- resumo junto, ou nada muda. Gatilhos por comando, com as linhas do comando
-- (tabelas de transição): uma carga de muitas etiquetas soma uma vez por item.
--
-- SECURITY DEFINER: a estação não grava o resumo, só estes gatilhos.

-- Soma ao resumo as variações por item (caixas e peso) e apaga os itens que
-- ficaram sem etiqueta.
CREATE FUNCTION kapro_pcp.resumo_producao_item_soma(p_variacoes jsonb)
RETURNS void
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    INSERT INTO kapro_pcp.resumo_producao_item AS r (id_item_tabela_pcp, caixas, peso)
    SELECT (v->>'item')::numeric, (v->>'caixas')::bigint, (v->>'peso')::numeric
      FROM jsonb_array_elements(p_variacoes) v
     ORDER BY 1
    ON CONFLICT (id_item_tabela_pcp)
    DO UPDATE SET caixas = r.caixas + EXCLUDED.caixas,
                  peso   = r.peso + EXCLUDED.peso;

    DELETE FROM kapro_pcp.resumo_producao_item r
     WHERE r.caixas <= 0
       AND r.id_item_tabela_pcp IN (SELECT (v->>'item')::numeric FROM jsonb_array_elements(p_variacoes) v);
END
$$;

CREATE FUNCTION kapro_pcp.lote_entrada_resumo_inclusao()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    PERFORM kapro_pcp.resumo_producao_item_soma(coalesce(jsonb_agg(v), '[]'::jsonb))
       FROM (SELECT n.id_item_tabela_pcp item, count(*) caixas, sum(coalesce(n.peso, 0)) peso
               FROM novas n
              WHERE n.id_item_tabela_pcp IS NOT NULL
              GROUP BY n.id_item_tabela_pcp) v;
    RETURN NULL;
END
$$;

CREATE FUNCTION kapro_pcp.lote_entrada_resumo_exclusao()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    PERFORM kapro_pcp.resumo_producao_item_soma(coalesce(jsonb_agg(v), '[]'::jsonb))
       FROM (SELECT a.id_item_tabela_pcp item, -count(*) caixas, -sum(coalesce(a.peso, 0)) peso
               FROM antigas a
              WHERE a.id_item_tabela_pcp IS NOT NULL
              GROUP BY a.id_item_tabela_pcp) v;
    RETURN NULL;
END
$$;

-- Só as etiquetas que mudaram de item ou de peso contam.
CREATE FUNCTION kapro_pcp.lote_entrada_resumo_alteracao()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    PERFORM kapro_pcp.resumo_producao_item_soma(coalesce(jsonb_agg(v), '[]'::jsonb))
       FROM (SELECT m.item, sum(m.caixas) caixas, sum(m.peso) peso
               FROM (SELECT n.id_item_tabela_pcp item, 1 caixas, coalesce(n.peso, 0) peso
                       FROM novas n JOIN antigas a ON a.id_lote_entrada = n.id_lote_entrada
                      WHERE n.id_item_tabela_pcp IS DISTINCT FROM a.id_item_tabela_pcp
                         OR n.peso IS DISTINCT FROM a.peso
                     UNION ALL
                     SELECT a.id_item_tabela_pcp, -1, -coalesce(a.peso, 0)
                       FROM novas n JOIN antigas a ON a.id_lote_entrada = n.id_lote_entrada
                      WHERE n.id_item_tabela_pcp IS DISTINCT FROM a.id_item_tabela_pcp
                         OR n.peso IS DISTINCT FROM a.peso) m
              WHERE m.item IS NOT NULL
              GROUP BY m.item
             HAVING sum(m.caixas) <> 0 OR sum(m.peso) <> 0) v;
    RETURN NULL;
END
$$;

CREATE TRIGGER lote_entrada_resumo_inclusao
    AFTER INSERT ON kapro_pcp.lote_entrada
    REFERENCING NEW TABLE AS novas
    FOR EACH STATEMENT EXECUTE FUNCTION kapro_pcp.lote_entrada_resumo_inclusao();

CREATE TRIGGER lote_entrada_resumo_exclusao
    AFTER DELETE ON kapro_pcp.lote_entrada
    REFERENCING OLD TABLE AS antigas
    FOR EACH STATEMENT EXECUTE FUNCTION kapro_pcp.lote_entrada_resumo_exclusao();

CREATE TRIGGER lote_entrada_resumo_alteracao
    AFTER UPDATE ON kapro_pcp.lote_entrada
    REFERENCING OLD TABLE AS antigas NEW TABLE AS novas
    FOR EACH STATEMENT EXECUTE FUNCTION kapro_pcp.lote_entrada_resumo_alteracao();

-- Etiquetas que já existiam quando o resumo foi criado.
INSERT INTO kapro_pcp.resumo_producao_item (id_item_tabela_pcp, caixas, peso)
SELECT l.id_item_tabela_pcp, count(*), sum(coalesce(l.peso, 0))
  FROM kapro_pcp.lote_entrada l
 WHERE l.id_item_tabela_pcp IS NOT NULL
 GROUP BY l.id_item_tabela_pcp;
