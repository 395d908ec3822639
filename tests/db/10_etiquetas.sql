-- Geração de etiquetas: retirada de uma etiqueta com todos os vínculos,
-- reprocessamento da caixa anterior e sua volta, posições de prateleira,
-- peças restantes da rastreabilidade e saldo de retorno de matéria-prima.
\ir apoio.psql

CREATE PROCEDURE teste.nova_etiqueta(p_id numeric, p_caixa text, p_produto numeric DEFAULT 1)
LANGUAGE sql
AS $$
    INSERT INTO kapro_pcp.lote_entrada
           (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento,
            especie_movimento, quantidade, id_tabela_pcp, id_item_tabela_pcp, id_linha_producao, nome_terminal)
    VALUES (p_id, p_caixa, date_trunc('day', localtimestamp), p_produto, 18.250, 100, 'PRD', 10, 1001, 10011, 1,
            'DESOSSA01')
$$;
GRANT EXECUTE ON PROCEDURE teste.nova_etiqueta TO PUBLIC;

-- Prateleiras: produto 2 com duas prateleiras de três posições (corredores B e
-- A: a do corredor A vem primeiro), e uma prateleira avulsa.
INSERT INTO kapro_pcp.prateleira (id_prateleira, numero_prateleira, sequencial_produto, corredor) VALUES
    (1, 1, 2, 'B'), (2, 2, 2, 'A'), (3, 1, NULL, 'C');
INSERT INTO kapro_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem) VALUES
    (11, 1, 1), (12, 1, 2), (13, 1, 3), (21, 2, 1), (22, 2, 2), (23, 2, 3), (31, 3, 1), (32, 3, 2);
INSERT INTO kapro_pcp.etiqueta_interna (id_etiqueta_interna, codigo_barra, sequencial_produto) VALUES
    (1, 'INT1', 1), (2, 'INT2', 1);
INSERT INTO kapro_pec.lote_abate (id_lote_abate, numero_lote, sequencia) VALUES (9001, 501, 1);

SET SESSION AUTHORIZATION "OPERADOR";
SET ROLE kapro_user;

---------------------------------------------------------------------------
-- Retirada: todos os vínculos soltos, a linha vai para o registro com o motivo.
---------------------------------------------------------------------------
BEGIN;
CALL teste.nova_etiqueta(1, 'CX1');
CALL teste.nova_etiqueta(2, 'CX2');
UPDATE kapro_pcp.etiqueta_interna SET id_lote_entrada = 1 WHERE id_etiqueta_interna IN (1, 2);
INSERT INTO kapro_pcp.producao_automatica (id_producao_automatica, id_lote_entrada, string_plc) VALUES (1, 1, 'ABC%12%10500g');
INSERT INTO kapro_pcp.lote_entrada_lote_abate (id_lote_entrada_lote_abate, id_lote_entrada, id_lote_abate, quantidade_peca)
VALUES (9001, 1, 9001, 12);
INSERT INTO kapro_pcp.segunda_via (id_lote_entrada, id_motivo_segunda_via, estacao) VALUES (1, 3, 'DESOSSA01');
UPDATE kapro_pcp.item_prateleira SET id_lote_entrada = 1 WHERE id_item_prateleira = 11;
UPDATE kapro_pcp.item_prateleira SET id_lote_entrada = 2 WHERE id_item_prateleira = 12;
CALL kapro_pcp.pkg_lote_entrada__cancela_impressao(1, '04-Falha na impressão');
COMMIT;

DO $$
BEGIN
    ASSERT NOT EXISTS (SELECT 1 FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 1);
    ASSERT (SELECT motivo FROM kapro_pcp.lote_entrada_cancelado WHERE id_lote_entrada = 1) = '04-Falha na impressão';
    ASSERT NOT EXISTS (SELECT 1 FROM kapro_pcp.etiqueta_interna WHERE id_etiqueta_interna IN (1, 2) AND id_lote_entrada IS NOT NULL);
    ASSERT NOT EXISTS (SELECT 1 FROM kapro_pcp.producao_automatica WHERE id_producao_automatica = 1 OR id_lote_entrada = 1);
    ASSERT NOT EXISTS (SELECT 1 FROM kapro_pcp.lote_entrada_lote_abate WHERE id_lote_entrada = 1);
    ASSERT NOT EXISTS (SELECT 1 FROM kapro_pcp.segunda_via WHERE id_lote_entrada = 1);
    ASSERT (SELECT id_lote_entrada FROM kapro_pcp.item_prateleira WHERE id_item_prateleira = 11) IS NULL;
    -- Só a etiqueta retirada: a outra continua na sua posição.
    ASSERT (SELECT id_lote_entrada FROM kapro_pcp.item_prateleira WHERE id_item_prateleira = 12) = 2;
    -- As variáveis do pacote valeram só durante a retirada.
    ASSERT coalesce(current_setting('kapro_pcp.pkg_lote_entrada.v_cancelando_impressao', true), '') IN ('', '0');
    CALL teste.espera_recusa('DELETE FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 2', 'não pode ser excluída');
    -- Etiqueta inexistente ou já retirada: nada a fazer.
    CALL kapro_pcp.pkg_lote_entrada__cancela_impressao(1, '04-Falha na impressão');
    CALL kapro_pcp.pkg_lote_entrada__cancela_impressao(NULL, 'x');
    ASSERT (SELECT count(*) FROM kapro_pcp.lote_entrada_cancelado) = 1;
    -- Uma caixa expedida nunca sai: a recusa desfaz também os vínculos soltos.
    UPDATE kapro_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 2;
    CALL teste.espera_recusa('CALL kapro_pcp.pkg_lote_entrada__cancela_impressao(2, ''04-x'')', 'já foi Expedida');
    ASSERT (SELECT id_lote_entrada FROM kapro_pcp.item_prateleira WHERE id_item_prateleira = 12) = 2;
    UPDATE kapro_pcp.lote_entrada SET expedido = 0 WHERE id_lote_entrada = 2;
END
$$;

---------------------------------------------------------------------------
-- Reprocessamento: a caixa anterior é substituída uma vez, e volta.
---------------------------------------------------------------------------
CALL teste.nova_etiqueta(3, 'CX3');
DO $$
DECLARE
    v_lanc bigint;
    v_lanc2 bigint;
BEGIN
    CALL kapro_pcp.pkg_lote_entrada__reprocessa_anterior(3, v_lanc);
    ASSERT v_lanc IS NOT NULL;
    ASSERT (SELECT (reprocessamento, cancelado) FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 3) = (1::numeric, 1::numeric);
    ASSERT (SELECT (sequencial_produto, codigo_almoxarifado, numero_caixa, peso, id_documento, tipo_lancamento, estorno)
              FROM kapro_pcp.conta_corrente_lote WHERE id_conta_corrente_lote = v_lanc)
           = (1::numeric, 10::numeric, 'CX3'::varchar, 18.250::numeric, 3::numeric, 'S'::varchar, 0::numeric);
    -- Já substituída: nada é lançado de novo.
    CALL kapro_pcp.pkg_lote_entrada__reprocessa_anterior(3, v_lanc2);
    ASSERT v_lanc2 IS NULL;
    ASSERT (SELECT count(*) FROM kapro_pcp.conta_corrente_lote WHERE id_lote_entrada = 3) = 1;
    -- Etiqueta inexistente: nada.
    CALL kapro_pcp.pkg_lote_entrada__reprocessa_anterior(424242, v_lanc2);
    ASSERT v_lanc2 IS NULL;

    CALL kapro_pcp.pkg_lote_entrada__desfaz_reprocessamento(3, v_lanc);
    ASSERT (SELECT (reprocessamento, cancelado) FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 3) = (0::numeric, 0::numeric);
    ASSERT NOT EXISTS (SELECT 1 FROM kapro_pcp.conta_corrente_lote WHERE id_lote_entrada = 3);

    -- Sem o lançamento informado sai o último de hoje da caixa.
    CALL kapro_pcp.pkg_lote_entrada__reprocessa_anterior(3, v_lanc);
    CALL kapro_pcp.pkg_conta_corrente_lote__incluir(3, NULL, NULL, NULL, NULL, NULL, 1, 10, 'CX3', NULL, 1, 3, 100,
                                                    'PRD', NULL, 'E', 0);
    CALL kapro_pcp.pkg_lote_entrada__desfaz_reprocessamento(3, NULL);
    ASSERT (SELECT count(*) FROM kapro_pcp.conta_corrente_lote WHERE id_lote_entrada = 3) = 1;
    ASSERT EXISTS (SELECT 1 FROM kapro_pcp.conta_corrente_lote WHERE id_conta_corrente_lote = v_lanc);
END
$$;

---------------------------------------------------------------------------
-- Prateleiras.
---------------------------------------------------------------------------
DO $$
DECLARE
    v numeric;
    r record;
BEGIN
    UPDATE kapro_pcp.item_prateleira SET id_lote_entrada = NULL;
    CALL teste.nova_etiqueta(10, 'ISENTO', 2);
    CALL teste.nova_etiqueta(11, 'ISENTO', 2);
    CALL teste.nova_etiqueta(12, 'ISENTO', 2);
    CALL teste.nova_etiqueta(13, 'ISENTO', 2);
    CALL teste.nova_etiqueta(14, 'ISENTO', 2);

    -- Tipo desconhecido: nada muda.
    ASSERT kapro_pcp.pkg_prateleira__aloca_prateleira('X', 2, 10) IS NULL;
    ASSERT NOT EXISTS (SELECT 1 FROM kapro_pcp.item_prateleira WHERE id_lote_entrada IS NOT NULL);

    -- Nada ocupado: a primeira posição (corredor A primeiro); depois a seguinte à maior
    -- ocupada. A caixa é a da etiqueta, mesmo com números repetidos.
    ASSERT kapro_pcp.pkg_prateleira__aloca_prateleira('P', 2, 10) = 21;
    ASSERT kapro_pcp.pkg_prateleira__aloca_prateleira('p', 2, 11) = 22;
    ASSERT (SELECT id_lote_entrada FROM kapro_pcp.item_prateleira WHERE id_item_prateleira = 22) = 11;

    -- As últimas posições vazias: vai para a seguinte à maior ocupada.
    UPDATE kapro_pcp.item_prateleira SET id_lote_entrada = NULL WHERE id_item_prateleira = 21;
    ASSERT kapro_pcp.pkg_prateleira__aloca_prateleira('P', 2, 12) = 23;

    -- A última posição de uma prateleira ocupada: a menor posição livre.
    ASSERT kapro_pcp.pkg_prateleira__aloca_prateleira('P', 2, 13) = 21;
    ASSERT kapro_pcp.pkg_prateleira__aloca_prateleira('P', 2, 14) = 11;

    -- Prateleiras avulsas (o produto não importa).
    UPDATE kapro_pcp.item_prateleira SET id_lote_entrada = NULL WHERE id_lote_entrada = 14;
    ASSERT kapro_pcp.pkg_prateleira__aloca_prateleira('A', 999, 14) = 31;
END
$$;

---------------------------------------------------------------------------
-- Peças restantes da rastreabilidade e saldo de retorno, numa ordem só deles.
---------------------------------------------------------------------------
RESET ROLE;
RESET SESSION AUTHORIZATION;
-- Grupo 1: picanha (1) e contrafilé (2); grupo 2: linguiça (3). A picanha se compõe de
-- peças do grupo 2, e o grupo 1 de peças do traseiro (4).
INSERT INTO kapro_pcp.familia VALUES (1, 'Bovinos');
INSERT INTO kapro_pcp.grupo VALUES (1, 'Cortes nobres', 1), (2, 'Aparas', 1);
UPDATE kapro_ven.produto SET id_grupo = 1 WHERE sequencial_produto IN (1, 2);
UPDATE kapro_ven.produto SET id_grupo = 2 WHERE sequencial_produto = 3;
UPDATE kapro_ven.produto SET tipo_peca = 'OSSO' WHERE sequencial_produto = 4;
INSERT INTO kapro_pcp.familia_composicao_produto (sequencial_produto, id_grupo_componente) VALUES (1, 2);
INSERT INTO kapro_pcp.familia_composicao_produto (id_grupo, sequencial_produto_componente) VALUES (1, 4);
INSERT INTO kapro_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao)
VALUES (3001, 1, 1, date_trunc('day', localtimestamp));
INSERT INTO kapro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, fator_rastreabilidade_desossa)
VALUES (30011, 3001, 1, 2), (30012, 3001, 2, 4), (30013, 3001, 3, 0), (30014, 3001, 4, NULL);
-- Entraram 10 cabeças na desossa e 3 carcaças de miúdos abatidas no dia da ordem (EX, NR, XX).
INSERT INTO kapro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_linha_producao) VALUES (31, 3001, 1), (32, 3001, 1);
INSERT INTO kapro_pec.pesagem_desossa (id_ordem_producao, sequencial_produto, peso, quantidade)
VALUES (31, 1, 300, 6), (31, 4, 200, 4), (32, 4, 30, 0);
INSERT INTO kapro_pec.entrada_desossa_retorno (id_ordem_producao, peso_retorno) VALUES (32, 25), (31, 20);
INSERT INTO kapro_pcp.parametros_produto_retorno (id_parametros, sequencial_produto, tipo_peca_retorno) VALUES (1, 1, 'OSSO');
INSERT INTO kapro_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, data_abate)
VALUES (1, 1, date_trunc('day', localtimestamp));
INSERT INTO kapro_pec.lote_abate (id_lote_abate, numero_lote, sequencia, id_ordem_compra_gado) VALUES (9002, 9002, 1, 1);
INSERT INTO kapro_pec.registro_abate VALUES (1, 9002, 'EX'), (2, 9002, 'NR'), (3, 9002, 'XX');
INSERT INTO kapro_pec.destino_abate (id_destino_abate, descricao, modelo_rastreabilidade, mercado_interno, tipo_destino)
VALUES (1, 'Mercado interno', 'N', 1, 'D'), (2, 'Exportação', 'S', 0, 'E')
ON CONFLICT (id_destino_abate) DO UPDATE
   SET modelo_rastreabilidade = EXCLUDED.modelo_rastreabilidade, mercado_interno = EXCLUDED.mercado_interno,
       tipo_destino = EXCLUDED.tipo_destino;
INSERT INTO kapro_pec.carcaca_pesagem (id_carcaca_pesagem, id_registro_abate, id_lote_abate, id_linha_producao, id_item_tabela_pcp)
VALUES (1, 1, 9002, 4, 30011), (2, 2, 9002, 4, 30011), (3, 3, 9002, 4, 30011);
-- Etiquetas da ordem: picanha 5 (mais 3 cancelada e 2 estornada, que não contam), contrafilé 8
-- (fator 4: 2 peças), linguiça 3 e 1 (composição: a maior soma por produto), traseiro 1.
INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, sequencial_produto, quantidade, id_tabela_pcp, id_item_tabela_pcp,
                                    cancelado, estorno)
VALUES (301, 1, 5, 3001, 30011, 0, 0), (302, 1, 3, 3001, 30011, 1, 0), (303, 1, 2, 3001, 30011, 0, 1),
       (304, 2, 8, 3001, 30012, 0, 0), (305, 3, 3, 3001, 30013, 0, 0), (306, 4, 1, 3001, 30014, 0, 0);

SET SESSION AUTHORIZATION "OPERADOR";
SET ROLE kapro_user;
DO $$
DECLARE
    r record;
BEGIN
    -- (10 + 2 carcaças do destino de mercado interno 'D', modelo 'N': EX e NR) × 2 = 24;
    -- saídas 5 + ROUND(2 × 8/4) + 3 + 1 = 13.
    ASSERT kapro_pcp.pkg_rastreabilidade__quantidade_pc_restante(30011, 1001) = 11,
           kapro_pcp.pkg_rastreabilidade__quantidade_pc_restante(30011, 1001)::text;
    -- Com pedido de destino modelo 'S', só a EX: (10 + 1) × 2 - 13.
    INSERT INTO kapro_ven.ordem_venda (id_ordem_venda, id_destino_abate) VALUES (1, 2)
        ON CONFLICT (id_ordem_venda) DO UPDATE SET id_destino_abate = 2;
    UPDATE kapro_pcp.item_tabela_pcp SET id_ordem_venda = 1 WHERE id_item_tabela_pcp = 30011;
    ASSERT kapro_pcp.pkg_rastreabilidade__quantidade_pc_restante(30011, 1001) = 9;
    -- Item ou produto inexistente, ou item sem fator: nulo.
    ASSERT kapro_pcp.pkg_rastreabilidade__quantidade_pc_restante(424242, 1001) IS NULL;
    ASSERT kapro_pcp.pkg_rastreabilidade__quantidade_pc_restante(30011, 424242) IS NULL;
    ASSERT kapro_pcp.pkg_rastreabilidade__quantidade_pc_restante(30014, 3001) IS NULL;

    -- Saldo de retorno: o traseiro (peça 'OSSO') é retorno da picanha; maior saldo primeiro.
    SELECT array_agg(ROW(s.id_ordem_producao, s.peso_entrada, s.saldo_retorno)::text ORDER BY s.saldo_retorno DESC) AS a
      INTO r
      FROM kapro_pcp.pkg_retorno_materia_prima__saldo_retorno(3001, 1) s;
    ASSERT r.a = ARRAY['(31,200.000,180.000)', '(32,30.000,5.000)'], r.a::text;
    ASSERT (SELECT s.saldo_retorno FROM kapro_pcp.pkg_retorno_materia_prima__saldo_retorno(3001, 1) s LIMIT 1) = 180;
    -- Produto sem retorno configurado: nada entrou para ele.
    ASSERT (SELECT max(s.peso_entrada) FROM kapro_pcp.pkg_retorno_materia_prima__saldo_retorno(3001, 2) s) = 0;
END
$$;
