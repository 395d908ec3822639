-- Resumo da produção por item: os gatilhos de LOTE_ENTRADA o mantêm igual à
-- soma das etiquetas em qualquer mistura de inclusões, alterações e
-- cancelamentos, e só eles o gravam.
\ir apoio.psql

CREATE FUNCTION teste.diferencas_resumo()
RETURNS bigint
LANGUAGE sql
AS $$
    SELECT count(*)
      FROM (SELECT l.id_item_tabela_pcp item, count(*) caixas, sum(coalesce(l.peso, 0)) peso
              FROM kapro_pcp.lote_entrada l
             WHERE l.id_item_tabela_pcp IS NOT NULL
             GROUP BY l.id_item_tabela_pcp) s
      FULL JOIN kapro_pcp.resumo_producao_item r ON r.id_item_tabela_pcp = s.item
     WHERE s.item IS NULL OR r.id_item_tabela_pcp IS NULL
        OR s.caixas <> r.caixas OR s.peso <> r.peso
$$;

DO $$
BEGIN
    ASSERT teste.diferencas_resumo() = 0, 'planta de demonstração';
END
$$;

-- Como a estação: pelo operador com o papel da estação.
SET SESSION AUTHORIZATION "OPERADOR";
SET ROLE kapro_user;

-- Muitas etiquetas num comando, algumas sem item e sem peso.
INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, producao,
                                    id_tabela_pcp, id_item_tabela_pcp)
SELECT 800000 + g, 'R' || g, 1, CASE WHEN g % 7 = 0 THEN NULL ELSE g / 10.0 END, 1, 1001,
       CASE g % 4 WHEN 0 THEN 10011 WHEN 1 THEN 10012 WHEN 2 THEN 10016 ELSE NULL END
  FROM generate_series(1, 400) g;

DO $$
BEGIN
    ASSERT teste.diferencas_resumo() = 0, 'inclusão em lote';
    -- Troca de item, repesagem, item retirado e o mesmo comando mexendo em vários itens.
    UPDATE kapro_pcp.lote_entrada SET id_item_tabela_pcp = 10081 WHERE numero_caixa LIKE 'R1%';
    UPDATE kapro_pcp.lote_entrada SET peso = coalesce(peso, 0) + 1 WHERE numero_caixa LIKE 'R2%';
    UPDATE kapro_pcp.lote_entrada SET id_item_tabela_pcp = NULL WHERE numero_caixa LIKE 'R3%';
    UPDATE kapro_pcp.lote_entrada SET id_item_tabela_pcp = 10012, peso = NULL WHERE numero_caixa LIKE 'R4%';
    -- Alterações que não mudam item nem peso não mexem no resumo.
    UPDATE kapro_pcp.lote_entrada SET quantidade = 3 WHERE numero_caixa LIKE 'R%';
    ASSERT teste.diferencas_resumo() = 0, 'alterações';

    -- Impressões canceladas: as etiquetas saem e o resumo acompanha; um item
    -- que fica sem etiqueta sai do resumo.
    PERFORM set_config('kapro_pcp.pkg_lote_entrada.v_cancelando_impressao', '1', true);
    DELETE FROM kapro_pcp.lote_entrada WHERE numero_caixa LIKE 'R%' AND id_item_tabela_pcp <> 10081;
    ASSERT teste.diferencas_resumo() = 0, 'cancelamentos';
    DELETE FROM kapro_pcp.lote_entrada WHERE id_item_tabela_pcp = 10081;
    ASSERT NOT EXISTS (SELECT 1 FROM kapro_pcp.resumo_producao_item WHERE id_item_tabela_pcp = 10081);
    PERFORM set_config('kapro_pcp.pkg_lote_entrada.v_cancelando_impressao', '0', true);
    ASSERT teste.diferencas_resumo() = 0, 'cancelamentos';

    -- A estação lê o resumo e não o grava, nem pela rotina que os gatilhos usam.
    ASSERT (SELECT caixas FROM kapro_pcp.resumo_producao_item WHERE id_item_tabela_pcp = 10012) > 0;
    CALL teste.espera_recusa('UPDATE kapro_pcp.resumo_producao_item SET caixas = 0', 'permission denied');
    CALL teste.espera_recusa('DELETE FROM kapro_pcp.resumo_producao_item', 'permission denied');
    CALL teste.espera_recusa($c$SELECT kapro_pcp.resumo_producao_item_soma('[{"item": 10012, "caixas": 5, "peso": 1}]')$c$,
                             'permission denied');
END
$$;
RESET ROLE;
RESET SESSION AUTHORIZATION;

-- Lotes de produção: cada usuário vê os seus, pelo nome exato.
DO $$
BEGIN
    ASSERT (SELECT string_agg(t.numero_lote::text, ',' ORDER BY t.numero_lote)
              FROM kapro_pcp.parametro_lote t
              JOIN kapro_pcp.parametro_lote_usuario u ON u.id_parametro_lote = t.id_parametro_lote
             WHERE u.usuario = 'OPERADOR' AND t.codigo_empresa = 1) = '1,3,10,20';
    -- Um lote tem um número por empresa.
    CALL teste.espera_recusa($c$INSERT INTO kapro_pcp.parametro_lote (id_parametro_lote, codigo_empresa, numero_lote,
                                 operacao, origem) VALUES (99, 1, 1, 'PR', 'P')$c$, 'uk_parametro_lote_numero');
    -- Bloqueio: só 'B' e 'D'.
    CALL teste.espera_recusa($c$INSERT INTO kapro_mat.historico_bloqueio_material (id_historico_bloqueio_material,
                                 codigo_material, tipo) VALUES (99, 50101, 'X')$c$, 'ck_historico_bloqueio_tipo');
END
$$;
