-- Ordens de produção: situação pelo histórico, encerramento e turnos.
\ir apoio.psql

-- Ordens de teste na linha 1, cada uma com um histórico.
INSERT INTO kapro_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, situacao, descricao)
SELECT g, 1, 1, 'A', 'teste ' || g FROM generate_series(9001, 9008) g;

INSERT INTO kapro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, data_fim) VALUES
    -- 9001: sem histórico
    (9002, 'A', timestamp '2024-05-01 06:00', NULL),
    (9003, 'S', timestamp '2024-05-01 06:00', NULL),
    (9004, 'A', timestamp '2024-05-01 06:00', timestamp '2024-05-01 09:00'),
    (9004, 'P', timestamp '2024-05-01 09:00', NULL),
    (9005, 'A', timestamp '2024-05-01 06:00', timestamp '2024-05-01 14:00'),
    (9006, 'P', timestamp '2024-05-01 06:00', timestamp '2024-05-01 07:00'),
    (9006, 'A', timestamp '2024-05-01 07:00', NULL),
    (9007, 'A', timestamp '2024-05-01 06:00', NULL);
UPDATE kapro_pcp.tabela_pcp SET data_encerramento = timestamp '2024-05-01 18:00', situacao = 'I'
 WHERE id_tabela_pcp = 9007;

DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT * FROM (VALUES
        (9001::numeric, 'Não Iniciada', NULL),
        (9002, 'Iniciada',     'A'),
        (9003, 'Iniciada',     'S'),
        (9004, 'Parada',       'P'),
        (9005, 'Interrompida', NULL),
        (9006, 'Iniciada',     'A'),
        (9007, 'Encerrada',    'A'),
        (1001, 'Iniciada',     'A'),   -- demonstração: iniciada
        (1002, 'Não Iniciada', NULL),  -- demonstração: não iniciada
        (424242, NULL,         NULL)   -- inexistente
    ) AS c(ordem, situacao, codigo) LOOP
        ASSERT kapro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(r.ordem) IS NOT DISTINCT FROM r.situacao,
               format('situacao_tabela_pcp(%s) = %s', r.ordem,
                      kapro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(r.ordem));
        ASSERT kapro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(r.ordem) IS NOT DISTINCT FROM r.codigo,
               format('situacao_historico(%s) = %s', r.ordem,
                      kapro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(r.ordem));
    END LOOP;
    -- Forma da validação da etiqueta.
    ASSERT (SELECT substr(kapro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(9002),1,30) situacao FROM dual)
           = 'Iniciada';
    -- Filtro das consultas de ordens: iniciada e em andamento/preparação.
    ASSERT (SELECT string_agg(t.id_tabela_pcp::text, ',' ORDER BY t.id_tabela_pcp)
              FROM kapro_pcp.tabela_pcp t
             WHERE t.id_tabela_pcp BETWEEN 9001 AND 9008
               AND kapro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(t.id_tabela_pcp) = 'Iniciada'
               AND kapro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(t.id_tabela_pcp) IN ('S','A'))
           = '9002,9003,9006';
END
$$;

-- Encerramento: só com todos os itens concluídos.
INSERT INTO kapro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao) VALUES
    (90021, 9002, 1, 'C'), (90022, 9002, 2, 'A'),   -- um item aberto
    (90031, 9003, 1, 'C'), (90032, 9003, 2, 'P'),   -- um item pausado
    (90061, 9006, 1, 'C'), (90062, 9006, 2, 'C');   -- todos concluídos
-- 9001 não tem itens.

DO $$
DECLARE
    r record;
    v_enc timestamp;
BEGIN
    FOR r IN SELECT * FROM (VALUES (9001::numeric, false), (9002, false), (9003, false), (9006, true)) AS c(ordem, fecha) LOOP
        CALL kapro_pcp.pkg_tabela_pcp__encerra_ordem_producao(r.ordem);
        ASSERT (SELECT data_encerramento IS NOT NULL AND situacao = 'I'
                  FROM kapro_pcp.tabela_pcp WHERE id_tabela_pcp = r.ordem) = r.fecha,
               format('ordem %s fecha=%s', r.ordem, r.fecha);
        ASSERT (SELECT count(*) FROM kapro_pcp.historico_horas_tabela_pcp
                 WHERE id_tabela_pcp = r.ordem AND data_fim IS NULL) = CASE WHEN r.fecha OR r.ordem = 9001 THEN 0 ELSE 1 END,
               format('período aberto da ordem %s', r.ordem);
    END LOOP;

    ASSERT kapro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(9006) = 'Encerrada';
    ASSERT (SELECT data_encerramento FROM kapro_pcp.tabela_pcp WHERE id_tabela_pcp = 9006)
           BETWEEN kapro.data_hora_servidor() - interval '1 minute' AND kapro.data_hora_servidor();

    -- Chamar de novo não muda nada.
    UPDATE kapro_pcp.tabela_pcp SET data_encerramento = timestamp '2024-05-01 20:00' WHERE id_tabela_pcp = 9006;
    CALL kapro_pcp.pkg_tabela_pcp__encerra_ordem_producao(9006);
    ASSERT (SELECT data_encerramento FROM kapro_pcp.tabela_pcp WHERE id_tabela_pcp = 9006) = timestamp '2024-05-01 20:00';

    CALL teste.espera_recusa('CALL kapro_pcp.pkg_tabela_pcp__encerra_ordem_producao(424242)',
                             'Ordem de Produção 424242 não encontrada');
    CALL teste.espera_recusa('CALL kapro_pcp.pkg_tabela_pcp__encerra_ordem_producao(NULL)', 'não encontrada');
END
$$;

-- Concluir o último item da ordem de demonstração e encerrar, como a estação.
UPDATE kapro_pcp.item_tabela_pcp SET situacao = 'C' WHERE id_tabela_pcp = 1001;
CALL kapro_pcp.pkg_tabela_pcp__encerra_ordem_producao(1001);
DO $$
BEGIN
    ASSERT kapro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(1001) = 'Encerrada';
    ASSERT kapro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(1001) IS NULL;
END
$$;

-- Turnos: hora dentro do turno.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT * FROM (VALUES
        (time '06:00', time '14:00', time '06:00',    true),
        (time '06:00', time '14:00', time '13:59:59', true),
        (time '06:00', time '14:00', time '14:00',    false),
        (time '06:00', time '14:00', time '05:59:59', false),
        (time '22:00', time '06:00', time '23:30',    true),
        (time '22:00', time '06:00', time '00:00',    true),
        (time '22:00', time '06:00', time '05:59:59', true),
        (time '22:00', time '06:00', time '06:00',    false),
        (time '22:00', time '06:00', time '12:00',    false),
        (time '08:00', time '08:00', time '03:00',    true),
        (NULL,         time '08:00', time '03:00',    false)
    ) AS c(inicio, fim, hora, dentro) LOOP
        ASSERT kapro_pcp.pkg_linha_producao__turno_contem(r.inicio, r.fim, r.hora) = r.dentro,
               format('turno %s-%s às %s', r.inicio, r.fim, r.hora);
    END LOOP;
END
$$;

-- Visibilidade por turno. Turnos montados em volta da hora atual:
-- 31 (linha 3) contém agora; 32 (linha 3) e 21 (linha 2) não.
INSERT INTO kapro_pcp.turno_linha_producao (id_turno_linha_producao, id_linha_producao, descricao, hora_inicio, hora_fim)
SELECT 31, 3, 'Turno corrente', (localtime(0) - interval '1 hour')::time, (localtime(0) + interval '1 hour')::time
UNION ALL
SELECT 32, 3, 'Turno seguinte', (localtime(0) + interval '2 hours')::time, (localtime(0) + interval '3 hours')::time
UNION ALL
SELECT 21, 2, 'Turno único',    (localtime(0) + interval '2 hours')::time, (localtime(0) + interval '3 hours')::time;

INSERT INTO kapro_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, situacao, id_turno_linha_producao) VALUES
    (9301, 1, 3, 'A', NULL),
    (9302, 1, 3, 'A', 31),
    (9303, 1, 3, 'A', 32);

CREATE FUNCTION teste.visiveis() RETURNS text LANGUAGE sql AS $$
    SELECT string_agg(c.ordem || '=' || coalesce(kapro_pcp.pkg_linha_producao__visualizaopturno(c.ordem, c.linha, c.tipo)::text, 'nulo'),
                      ' ' ORDER BY c.ordem, c.tipo)
      FROM (VALUES (1001::numeric, 1::numeric, 'I'), (1002, 2, 'I'), (9301, 3, 'I'), (9302, 3, 'I'),
                   (9303, 3, 'I'), (9301, 3, 'X')) AS c(ordem, linha, tipo)
$$;
GRANT EXECUTE ON FUNCTION teste.visiveis() TO PUBLIC;

DO $$
BEGIN
    -- Linha 1 sem turnos: nulo. Linha 2 fora do horário: 0. Linha 3: turno
    -- corrente sem usuários; a ordem do turno seguinte fica escondida.
    ASSERT teste.visiveis() = '1001=nulo 1002=0 9301=1 9301=nulo 9302=1 9303=0', teste.visiveis();
END
$$;

-- Turno corrente restrito ao SUPERVISOR: vale o login, não o papel.
INSERT INTO kapro_pcp.turno_linha_producao_usuario (id_turno_linha_producao, usuario) VALUES (31, 'SUPERVISOR');
DO $$ BEGIN ASSERT teste.visiveis() = '1001=nulo 1002=0 9301=0 9301=nulo 9302=0 9303=0', teste.visiveis(); END $$;

SET SESSION AUTHORIZATION "SUPERVISOR";
SET ROLE kapro_user;
DO $$
BEGIN
    ASSERT teste.visiveis() = '1001=nulo 1002=0 9301=1 9301=nulo 9302=1 9303=0', teste.visiveis();
    -- Uso nas consultas de ordens.
    ASSERT (SELECT count(*) FROM kapro_pcp.tabela_pcp t
             WHERE t.id_linha_producao = 3
               AND t.id_tabela_pcp BETWEEN 9301 AND 9303
               AND coalesce(kapro_pcp.pkg_linha_producao__visualizaopturno(t.id_tabela_pcp, t.id_linha_producao, 'I'), 1) = 1) = 2;
END
$$;
RESET ROLE;
RESET SESSION AUTHORIZATION;

SET SESSION AUTHORIZATION "OPERADOR";
SET ROLE kapro_user;
DO $$ BEGIN ASSERT teste.visiveis() = '1001=nulo 1002=0 9301=0 9301=nulo 9302=0 9303=0', teste.visiveis(); END $$;
RESET ROLE;
RESET SESSION AUTHORIZATION;
