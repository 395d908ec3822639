-- Etiqueta de produção (LOTE_ENTRADA): valores do banco, cancelamento de
-- impressão, estorno, processos de fabricação, conta corrente de lotes e
-- peso bruto de produto.
\ir apoio.psql

-- Gravação como a estação faz (sem DATA_ETIQUETA nem USUARIO_CRIACAO),
-- pelo operador com o papel da estação.
CREATE PROCEDURE teste.grava_etiqueta(p_id numeric, p_caixa text, p_pallet numeric DEFAULT NULL)
LANGUAGE sql
AS $$
    INSERT INTO kapro_pcp.lote_entrada
           (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento,
            especie_movimento, data_validade, quantidade, tipo_embalagem, tara_total, reimpressao,
            producao, reprocessamento, tara_embalagem, tara_caixa, id_tabela_pcp, id_item_tabela_pcp,
            data_impressa, id_linha_producao, id_pallet, nome_terminal)
    VALUES (p_id, p_caixa, date_trunc('day', localtimestamp), 1, 18.250, 100,
            'PRD', date_trunc('day', localtimestamp) + interval '45 days', 10, 1, 1.050, 0,
            1, 0, 0.250, 0.800, 1001, 10011,
            date_trunc('day', localtimestamp), 1, p_pallet, 'DESOSSA01')
$$;
GRANT EXECUTE ON PROCEDURE teste.grava_etiqueta TO PUBLIC;

INSERT INTO kapro_pcp.pallet (id_pallet, sequencial_produto, usuario_abertura, situacao, id_item_tabela_pcp, origem, nome_terminal)
VALUES (nextval('kapro_pcp.sq_pallet'), 1, 'OPERADOR', 'I', 10011, 'P', 'DESOSSA01');
SELECT currval('kapro_pcp.sq_pallet') AS pallet \gset

SET SESSION AUTHORIZATION "OPERADOR";
SET ROLE kapro_user;
CALL teste.grava_etiqueta(1, '000000001001');
CALL teste.grava_etiqueta(2, '000000002001', :pallet);
CALL teste.grava_etiqueta(3, '000000003001');
CALL teste.grava_etiqueta(4, '000000004001');
CALL teste.grava_etiqueta(5, '000000005001');
CALL teste.grava_etiqueta(6, '000000006001');
CALL teste.grava_etiqueta(7, '000000007001');
CALL teste.grava_etiqueta(8, '000000008001');
CALL teste.grava_etiqueta(9, '000000009001');
RESET ROLE;
RESET SESSION AUTHORIZATION;

-- Valores que o banco preenche.
DO $$
DECLARE
    e kapro_pcp.lote_entrada;
BEGIN
    SELECT * INTO e FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 1;
    ASSERT e.usuario_criacao = 'OPERADOR', e.usuario_criacao;
    ASSERT e.data_etiqueta BETWEEN localtimestamp - interval '1 minute' AND localtimestamp, e.data_etiqueta::text;
    ASSERT e.data_etiqueta = date_trunc('second', e.data_etiqueta);
    ASSERT (e.estorno, e.expedido, e.cancelado, e.segunda_via) = (0::numeric, 0::numeric, 0::numeric, 0::numeric);
    -- Segundos desde a impressão, como a identificação da etiqueta calcula.
    ASSERT extract(epoch FROM kapro.data_hora_servidor() - e.data_etiqueta) BETWEEN 0 AND 60;
END
$$;

-- Situações que recusam estorno, cancelamento e remoção de processos.
UPDATE kapro_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 4;
UPDATE kapro_pcp.lote_entrada SET id_item_pedido_lote = 77 WHERE id_lote_entrada = 5;
UPDATE kapro_pcp.lote_entrada SET cancelado = 1, reprocessamento = 1 WHERE id_lote_entrada = 6;
INSERT INTO kapro_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, situacao, data_encerramento)
VALUES (9009, 1, 1, 'I', timestamp '2024-05-01 18:00');
UPDATE kapro_pcp.lote_entrada SET id_tabela_pcp = 9009 WHERE id_lote_entrada = 7;

INSERT INTO kapro_pcp.lote_entrada_processo (id_lote_entrada, id_processo, id_linha_producao) VALUES
    (1, 10, 1), (1, 20, 1), (3, 10, 1), (4, 10, 1), (8, 10, 1);

---------------------------------------------------------------------------
-- Exclusão: só como cancelamento de impressão.
---------------------------------------------------------------------------
SET SESSION AUTHORIZATION "OPERADOR";
SET ROLE kapro_user;
DO $$
DECLARE
    r record;
BEGIN
    -- Sem a variável, ou com ela desligada, a exclusão é recusada.
    FOR r IN SELECT * FROM (VALUES (NULL::text), (''), ('0'), ('2')) AS c(valor) LOOP
        IF r.valor IS NOT NULL THEN
            PERFORM set_config('kapro_pcp.pkg_lote_entrada.v_cancelando_impressao', r.valor, false);
        END IF;
        CALL teste.espera_recusa('DELETE FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 8',
                                 'não pode ser excluída');
    END LOOP;
    ASSERT EXISTS (SELECT 1 FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 8);
    ASSERT NOT EXISTS (SELECT 1 FROM kapro_pcp.lote_entrada_cancelado);

    -- O registro de cancelamento só é gravado pelo banco.
    CALL teste.espera_recusa('INSERT INTO kapro_pcp.lote_entrada_cancelado (id_lote_entrada, motivo, registro) VALUES (1, ''x'', ''{}'')',
                             'permission denied');
END
$$;

-- Bloco da estação ao cancelar a impressão.
SELECT set_config('kapro_pcp.pkg_lote_entrada.v_cancelando_impressao', '1', false),
       set_config('kapro_pcp.pkg_lote_entrada.v_motivo_nao_impressao', '04-Falha na impressão', false) \gset
delete from kapro_pcp.lote_entrada where id_lote_entrada = 8;
SELECT set_config('kapro_pcp.pkg_lote_entrada.v_cancelando_impressao', '0', false) \gset

DO $$
DECLARE
    c kapro_pcp.lote_entrada_cancelado;
BEGIN
    ASSERT NOT EXISTS (SELECT 1 FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 8);
    SELECT * INTO c FROM kapro_pcp.lote_entrada_cancelado WHERE id_lote_entrada = 8;
    ASSERT c.motivo = '04-Falha na impressão', c.motivo;
    ASSERT c.numero_caixa = '000000008001' AND c.peso = 18.250 AND c.id_item_tabela_pcp = 10011;
    ASSERT c.usuario_cancelamento = 'OPERADOR' AND c.usuario_criacao = 'OPERADOR';
    ASSERT (c.registro ->> 'nome_terminal') = 'DESOSSA01' AND (c.registro ->> 'tara_caixa')::numeric = 0.800;
    ASSERT c.data_cancelamento BETWEEN localtimestamp - interval '1 minute' AND localtimestamp;
    -- Os processos da caixa cancelada vão junto.
    ASSERT NOT EXISTS (SELECT 1 FROM kapro_pcp.lote_entrada_processo WHERE id_lote_entrada = 8);

    -- Sem motivo informado, o cancelamento ainda fica registrado.
    PERFORM set_config('kapro_pcp.pkg_lote_entrada.v_cancelando_impressao', '1', false);
    PERFORM set_config('kapro_pcp.pkg_lote_entrada.v_motivo_nao_impressao', '  ', false);
    DELETE FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 9;
    ASSERT (SELECT motivo FROM kapro_pcp.lote_entrada_cancelado WHERE id_lote_entrada = 9) = 'Motivo não informado';

    -- Caixa expedida nunca é apagada, nem como cancelamento.
    CALL teste.espera_recusa('DELETE FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 4', 'já foi Expedida');
    PERFORM set_config('kapro_pcp.pkg_lote_entrada.v_cancelando_impressao', '0', false);
END
$$;
RESET ROLE;
RESET SESSION AUTHORIZATION;

---------------------------------------------------------------------------
-- Estorno e remoção dos processos de fabricação.
---------------------------------------------------------------------------
SET SESSION AUTHORIZATION "SUPERVISOR";
SET ROLE kapro_user;
DO $$
DECLARE
    r record;
    v_antes jsonb;
BEGIN
    SELECT jsonb_agg(to_jsonb(l) ORDER BY l.id_lote_entrada) INTO v_antes FROM kapro_pcp.lote_entrada l;

    FOR r IN SELECT * FROM (VALUES
        ('CALL kapro_pcp.pkg_lote_entrada__estorna_lote_entrada(424242, 1)', 'Etiqueta inexistente! [id 424242]'),
        ('CALL kapro_pcp.pkg_lote_entrada__estorna_lote_entrada(NULL, 1)',   'Etiqueta não informada'),
        ('CALL kapro_pcp.pkg_lote_entrada__estorna_lote_entrada(4, 1)',      'A Etiqueta 000000004001 já foi Expedida!'),
        ('CALL kapro_pcp.pkg_lote_entrada__estorna_lote_entrada(5, 1)',      'pedido de venda'),
        ('CALL kapro_pcp.pkg_lote_entrada__estorna_lote_entrada(6, 1)',      'substituída por reprocessamento'),
        ('CALL kapro_pcp.pkg_lote_entrada__estorna_lote_entrada(7, 1)',      'Ordem de Produção 9009'),
        ('CALL kapro_pcp.pkg_lote_entrada__estorna_lote_entrada(1, NULL)',   'Informe o motivo do estorno'),
        ('CALL kapro_pcp.pkg_lote_entrada__estorna_lote_entrada(1, 99)',     'Motivo de estorno 99 não cadastrado'),
        ('CALL kapro_pcp.pkg_lote_entrada__apagar_processos_fabricacao(424242)', 'Etiqueta inexistente'),
        ('CALL kapro_pcp.pkg_lote_entrada__apagar_processos_fabricacao(4)',  'já foi Expedida'),
        ('CALL kapro_pcp.pkg_lote_entrada__apagar_processos_fabricacao(NULL)', 'Etiqueta não informada')
    ) AS c(comando, trecho) LOOP
        CALL teste.espera_recusa(r.comando, r.trecho);
    END LOOP;

    -- Nenhuma recusa alterou etiqueta ou processo.
    ASSERT (SELECT jsonb_agg(to_jsonb(l) ORDER BY l.id_lote_entrada) FROM kapro_pcp.lote_entrada l) = v_antes,
           'uma recusa alterou etiquetas';
    ASSERT (SELECT count(*) FROM kapro_pcp.lote_entrada_processo) = 4;

    -- Passos do estorno da estação para a caixa 2 (no pallet) e a caixa 1.
    CALL kapro_pcp.pkg_lote_entrada__apagar_processos_fabricacao(1);
    ASSERT NOT EXISTS (SELECT 1 FROM kapro_pcp.lote_entrada_processo WHERE id_lote_entrada = 1);
    ASSERT (SELECT count(*) FROM kapro_pcp.lote_entrada_processo WHERE id_lote_entrada IN (3, 4)) = 2,
           'apagou processos de outras etiquetas';
    CALL kapro_pcp.pkg_lote_entrada__estorna_lote_entrada(1, 3);
    CALL kapro_pcp.pkg_lote_entrada__apagar_processos_fabricacao(2);
    CALL kapro_pcp.pkg_lote_entrada__estorna_lote_entrada(2, 1);
END
$$;
RESET ROLE;
RESET SESSION AUTHORIZATION;

DO $$
DECLARE
    e kapro_pcp.lote_entrada;
BEGIN
    SELECT * INTO e FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 1;
    ASSERT e.estorno = 1 AND e.producao = 0 AND e.id_motivo_estorno = 3, to_jsonb(e)::text;
    ASSERT e.usuario_estorno = 'SUPERVISOR', e.usuario_estorno;
    ASSERT e.data_estorno BETWEEN localtimestamp - interval '1 minute' AND localtimestamp;

    -- A caixa sai do pallet; o pallet em que estava fica registrado.
    SELECT * INTO e FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 2;
    ASSERT e.estorno = 1 AND e.id_pallet IS NULL AND e.id_pallet_estorno = currval('kapro_pcp.sq_pallet');
    ASSERT (SELECT count(*) FROM kapro_pcp.lote_entrada WHERE id_pallet = currval('kapro_pcp.sq_pallet')) = 0;

    -- Produzido do item conta só caixas válidas (producao = 1).
    ASSERT (SELECT count(*) FROM kapro_pcp.lote_entrada
             WHERE id_item_tabela_pcp = 10011 AND producao = 1 AND nome_terminal = 'DESOSSA01') = 5;

    -- Segundo estorno: recusado com a frase da estação; outras etiquetas intocadas.
    CALL teste.espera_recusa('CALL kapro_pcp.pkg_lote_entrada__estorna_lote_entrada(1, 1)',
                             'A Etiqueta 000000001001 já passou pelo Estorno!');
    CALL teste.espera_recusa('CALL kapro_pcp.pkg_lote_entrada__apagar_processos_fabricacao(1)', 'já passou pelo Estorno');
    ASSERT (SELECT id_motivo_estorno FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 1) = 3;
    ASSERT (SELECT count(*) FROM kapro_pcp.lote_entrada WHERE estorno = 1) = 2;
END
$$;

---------------------------------------------------------------------------
-- Conta corrente de lotes: reprocessamento da caixa 3, como a estação.
---------------------------------------------------------------------------
SET SESSION AUTHORIZATION "OPERADOR";
SET ROLE kapro_user;
DO $$
DECLARE
    r record;
    c kapro_pcp.conta_corrente_lote;
BEGIN
    FOR r IN SELECT l.id_lote_entrada, l.sequencial_produto,
                    coalesce(l.codigo_almoxarifado, m.codigo_almoxarifado) almox,
                    l.numero_caixa, l.data_producao, l.peso, l.tipo_movimento, l.especie_movimento
               FROM kapro_pcp.lote_entrada l
               JOIN kapro_ven.produto p ON p.sequencial_produto = l.sequencial_produto
               JOIN kapro_mat.material m ON m.codigo_material = p.codigo_material
              WHERE l.id_lote_entrada = 3 LOOP
        UPDATE kapro_pcp.lote_entrada SET reprocessamento = 1, cancelado = 1 WHERE id_lote_entrada = r.id_lote_entrada;
        CALL kapro_pcp.pkg_conta_corrente_lote__incluir(
            r.id_lote_entrada, NULL, NULL, NULL, NULL, NULL, r.sequencial_produto, r.almox,
            r.numero_caixa, r.data_producao, r.peso, r.id_lote_entrada, r.tipo_movimento,
            r.especie_movimento, NULL, 'S', 0);
    END LOOP;

    SELECT * INTO c FROM kapro_pcp.conta_corrente_lote WHERE id_lote_entrada = 3;
    ASSERT c.tipo_lancamento = 'S' AND c.estorno = 0 AND c.peso = 18.250 AND c.sequencial_produto = 1;
    ASSERT c.codigo_almoxarifado = 10 AND c.numero_caixa = '000000003001' AND c.id_documento = 3;
    ASSERT c.tipo_movimento = 100 AND c.especie_movimento = 'PRD' AND c.observacao IS NULL;
    ASSERT c.usuario_criacao = 'OPERADOR';

    -- Entrada com texto em minúsculas e espaços também vale.
    CALL kapro_pcp.pkg_conta_corrente_lote__incluir(3, NULL, NULL, NULL, NULL, NULL, 1, 10,
        ' 000000003001 ', localtimestamp, 1.5, 3, 100, 'PRD', '', ' e ', NULL);
    ASSERT (SELECT tipo_lancamento || estorno || coalesce(observacao, '-')
              FROM kapro_pcp.conta_corrente_lote WHERE id_lote_entrada = 3 AND peso = 1.5) = 'E0-';

    FOR r IN SELECT * FROM (VALUES
        ('CALL kapro_pcp.pkg_conta_corrente_lote__incluir(NULL, NULL, NULL, NULL, NULL, NULL, 1, 10, ''c'', NULL, 1, NULL, NULL, NULL, NULL, ''S'', 0)', 'sem etiqueta'),
        ('CALL kapro_pcp.pkg_conta_corrente_lote__incluir(424242, NULL, NULL, NULL, NULL, NULL, 1, 10, ''c'', NULL, 1, NULL, NULL, NULL, NULL, ''S'', 0)', 'Etiqueta inexistente'),
        ('CALL kapro_pcp.pkg_conta_corrente_lote__incluir(3, NULL, NULL, NULL, NULL, NULL, 1, 10, ''c'', NULL, 1, NULL, NULL, NULL, NULL, ''X'', 0)', 'Tipo de lançamento inválido'),
        ('CALL kapro_pcp.pkg_conta_corrente_lote__incluir(3, NULL, NULL, NULL, NULL, NULL, 1, 10, ''c'', NULL, 1, NULL, NULL, NULL, NULL, '''', 0)', 'Tipo de lançamento inválido'),
        ('CALL kapro_pcp.pkg_conta_corrente_lote__incluir(3, NULL, NULL, NULL, NULL, NULL, NULL, 10, ''c'', NULL, 1, NULL, NULL, NULL, NULL, ''S'', 0)', 'Produto não informado'),
        ('CALL kapro_pcp.pkg_conta_corrente_lote__incluir(3, NULL, NULL, NULL, NULL, NULL, 1, 10, ''c'', NULL, NULL, NULL, NULL, NULL, NULL, ''S'', 0)', 'Peso não informado'),
        ('CALL kapro_pcp.pkg_conta_corrente_lote__incluir(3, NULL, NULL, NULL, NULL, NULL, 1, 10, ''c'', NULL, 1, NULL, NULL, NULL, NULL, ''S'', 2)', 'Indicador de estorno inválido')
    ) AS c(comando, trecho) LOOP
        CALL teste.espera_recusa(r.comando, r.trecho);
    END LOOP;
    ASSERT (SELECT count(*) FROM kapro_pcp.conta_corrente_lote) = 2, 'uma recusa gravou lançamento';

    -- Cancelamento do reprocessamento: a estação apaga o último lançamento de
    -- hoje da caixa anterior.
    DELETE FROM kapro_pcp.conta_corrente_lote
     WHERE id_conta_corrente_lote = (SELECT max(id_conta_corrente_lote) FROM kapro_pcp.conta_corrente_lote
                                      WHERE id_lote_entrada = 3
                                        AND data_criacao BETWEEN date_trunc('day', localtimestamp)
                                                             AND date_trunc('day', localtimestamp) + interval '86399 seconds');
    ASSERT (SELECT count(*) FROM kapro_pcp.conta_corrente_lote WHERE id_lote_entrada = 3) = 1;
    ASSERT (SELECT peso FROM kapro_pcp.conta_corrente_lote WHERE id_lote_entrada = 3) = 18.250, 'apagou o lançamento errado';
END
$$;
RESET ROLE;
RESET SESSION AUTHORIZATION;

---------------------------------------------------------------------------
-- Peso bruto de produto e a consulta de tara que o usa.
---------------------------------------------------------------------------
-- Produto 1: embalagem individual 0.015, coletiva 0.100, caixa 0.800.
-- Produto 4: sem embalagens de peça, caixa plástica 1.200.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT * FROM (VALUES
        (1::numeric, 0::numeric, 10::numeric, 1::numeric, 0::numeric, 1.050::numeric),  -- tara da caixa
        (1, 0, 10, 1, 1.5, 1.750),     -- tara da ordem no lugar da caixa
        (1, 18, 10, 1, 0, 19.050),     -- peso bruto nominal do produto
        (1, 0, 0, 0, 0, 0),
        (1, 0, 10, 2, 0, 1.950),       -- dois volumes
        (1, NULL, NULL, 1, NULL, 0.900),
        (4, 80, 1, 1, 0, 81.200),
        (4, 80, 1, 1, -3, 81.200)      -- tara negativa não substitui a caixa
    ) AS c(produto, liquido, pecas, volumes, tara, esperado) LOOP
        ASSERT kapro_ven.peso_bruto_produto(r.produto, r.liquido, r.pecas, r.volumes, r.tara) = r.esperado,
               format('peso_bruto_produto(%s,%s,%s,%s,%s) = %s', r.produto, r.liquido, r.pecas, r.volumes, r.tara,
                      kapro_ven.peso_bruto_produto(r.produto, r.liquido, r.pecas, r.volumes, r.tara));
    END LOOP;
    ASSERT kapro_ven.peso_bruto_produto(424242, 1, 1, 1, 1) IS NULL;
    -- O peso bruto cadastrado do produto 1 confere com a fórmula.
    ASSERT kapro_ven.peso_bruto_produto(1, 18, 10, 1, 0) = (SELECT peso_bruto FROM kapro_ven.produto WHERE sequencial_produto = 1);
END
$$;

-- Consulta de tara: com e sem tara da ordem, a tara das embalagens internas
-- é a mesma e a tara total é a soma de tudo.
CREATE FUNCTION teste.tara(p_tara_ordem numeric, p_pecas numeric)
RETURNS TABLE (peso_embalagem numeric, tara_embalagem numeric, tara_total numeric)
LANGUAGE sql
AS $$
    SELECT CASE WHEN coalesce(i.tara_ordem_producao, 0) <> 0 THEN i.tara_ordem_producao ELSE coalesce(emb.peso, 0) END,
           coalesce(i.tara_embalagem,
                    kapro_ven.peso_bruto_produto(p.sequencial_produto, 0, p_pecas, 1, i.tara_ordem_producao)
                    - CASE WHEN coalesce(i.tara_ordem_producao, 0) <> 0 THEN i.tara_ordem_producao ELSE coalesce(emb.peso, 0) END),
           kapro_ven.peso_bruto_produto(p.sequencial_produto, 0, p_pecas, 1, 0)
      FROM kapro_ven.produto p
      LEFT JOIN kapro_ven.embalagem emb ON emb.id_embalagem = p.id_embalagem
      LEFT JOIN (SELECT it.sequencial_produto, it.tara_embalagem, p_tara_ordem AS tara_ordem_producao
                   FROM kapro_pcp.item_tabela_pcp it WHERE it.id_item_tabela_pcp = 10011) i
             ON i.sequencial_produto = p.sequencial_produto
     WHERE p.codigo_produto = 1001
$$;
DO $$
BEGIN
    ASSERT (SELECT (t.peso_embalagem, t.tara_embalagem, t.tara_total) FROM teste.tara(0, 10) t)
           = (0.800::numeric, 0.250::numeric, 1.050::numeric), (SELECT row(t.*)::text FROM teste.tara(0, 10) t);
    ASSERT (SELECT (t.peso_embalagem, t.tara_embalagem, t.tara_total) FROM teste.tara(1.5, 10) t)
           = (1.5::numeric, 0.250::numeric, 1.050::numeric), (SELECT row(t.*)::text FROM teste.tara(1.5, 10) t);
END
$$;
