-- Parâmetros da produção de cada empresa, permissões de estorno e locais de
-- produção.
--
-- Matriz (logins em db/roles.sql, direitos em 10_empresa.sql):
--   OPERADOR    estorno 'U' na empresa 1, nenhum na 2; sem local de produção na 2
--   SUPERVISOR  estorno 'T' nas duas; locais 1 e 2 da empresa 2
--   SEMDIREITO  estorno 'U' na empresa 1 (não chega a usar: não vê linha)
--   SEMESTORNO  sem permissão de estorno

-- Empresa 1: produção sem local, dia de produção a partir das 05:00.
-- Empresa 2 (filial): produção por local de produção; sem tipos de
-- reprocessamento e reclassificação, limite de estorno no padrão (nulo = 5).
INSERT INTO kapro_pcp.parametros
       (id_parametros, codigo_empresa, producao, reprocessamento, reclassificacao,
        miudos, desossa, tipo_mov_industrializado, hora_inicio_dia,
        atualiza_tara_embalagem, informar_layout_reprocesso,
        impressao_automatica_producao, impressao_automatica_miudos, impressao_automatica_tendal,
        sql_carne_com_osso,
        utiliza_estocagem_producao, utiliza_estocagem_miudos, tara_carretilha, tara_gancheira,
        desmontar_pallet_ler_etq_exp, imprime_lote_abate_testeira,
        utiliza_controle_paradas, tempo_ocioso_ctrl_paradas, id_motivo_estorno,
        limite_tempo_estorno_etiqueta, utiliza_coleta_amostra_lote, quantidade_segunda_via,
        confirmar_produto_saida_prod, producao_por_local, utiliza_controle_producao,
        id_tabela_pcp, dias_limite_producao, layout_pallet_homogeneo, quantidade_max_etiq_multipla)
VALUES (1, 1, 100, 110, 120,
        NULL, NULL, NULL, time '05:00',
        0, 0,
        0, 0, 0,
        'SELECT /*PRG# 4902*/ lpad(CAST(:ID_LOTE_ENTRADA AS text), 9, ''0'') || ''C'' NUMERO_ETIQUETA FROM dual',
        0, 0, 0.450, 1.200,
        0, 0,
        0, 10, 1,
        5, 0, 2,
        0, 0, 1,
        NULL, 3, 2, 10),
       (2, 2, 100, NULL, NULL,
        NULL, NULL, NULL, time '06:00',
        0, 0,
        0, 0, 0,
        NULL,
        0, 0, 0.450, 1.200,
        0, 0,
        0, 10, 1,
        NULL, 0, 1,
        0, 1, 1,
        NULL, 3, 2, NULL);

INSERT INTO kapro_pec.parametros (codigo_empresa, habilitado_ue) VALUES
    (1, 1),
    (2, 0);

-- A empresa 1 imprime o código de fábrica da linha depois do número da caixa.
INSERT INTO kapro_pcp.parametro_numero_etiqueta (codigo_empresa, formato_numero_caixa, imprime_empresa) VALUES
    (1, '000000000', 1),
    (2, NULL,        0);

INSERT INTO kapro_pcp.parametro_usuario_estorno
       (id_parametro_usuario_estorno, codigo_empresa, usuario, tipo_permissao_estorno, forma_leitura)
VALUES (1, 1, 'OPERADOR',   'U', 'L'),
       (2, 1, 'SUPERVISOR', 'T', 'A'),
       (3, 2, 'SUPERVISOR', 'T', 'A'),
       (4, 1, 'SEMDIREITO', 'U', 'M');

-- Locais de produção da filial.
INSERT INTO kapro_pcp.local_producao (id_local_producao, id_parametros, descricao) VALUES
    (1, 2, 'Sala de Desossa 1'),
    (2, 2, 'Sala de Desossa 2');

INSERT INTO kapro_pcp.local_producao_usuario (id_local_producao, id_parametros, usuario) VALUES
    (2, 2, 'SUPERVISOR'),
    (1, 2, 'SUPERVISOR');
