-- O resumo da produção por item é gravado só pelos gatilhos de
-- KAPRO_PCP.LOTE_ENTRADA; a estação lê.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON kapro_pcp.resumo_producao_item FROM kapro_user;
REVOKE EXECUTE ON FUNCTION kapro_pcp.resumo_producao_item_soma(jsonb) FROM PUBLIC, kapro_user;
REVOKE EXECUTE ON FUNCTION kapro_pcp.lote_entrada_resumo_inclusao(),
                           kapro_pcp.lote_entrada_resumo_exclusao(),
                           kapro_pcp.lote_entrada_resumo_alteracao() FROM PUBLIC;
