-- Ordens, produtos e lotes para ver cada caminho da escolha de produto na
-- estação de demonstração (BALANCA-DEMO):
--
--   linha 1 Desossa Bovina (D, origem das etiquetas 'P'), todas iniciadas:
--     1001 prioridade 1  picanha (kg), contrafilé (caixas), costela (bloqueada),
--                        fraldinha (bloqueada e desbloqueada), maminha (sem código
--                        de barras), picanha em caixas (saldo com duas unidades)
--     1008 prioridade 2  picanha e contrafilé: a segunda ordem do seletor
--     1005 prioridade 3  acém com lotes de abate na etiqueta (ordem de venda para
--                        a UE), item com lote de produção próprio (3)
--     1006 genérica      patinho: ordem sem data de programação
--     1007 sem origem    fígado (linha de venda dos miúdos): "Produto Inexistente
--                        nesta Ordem de Produção! Deseja substituí-la?"
--   linha 2 Embutidos, ordem 1003, processo Embutimento: linguiça toscana (desta
--     estação), calabresa, salsicha (concluída)
--   linha 3 Tendal (T): traseiro e dianteiro com osso
--
--   lotes de produção (empresa 1)   operação origem usuários
--     1 Desossa                      PR      P      OPERADOR SUPERVISOR SEMESTORNO
--     2 Desossa - sobra              PR      P      SUPERVISOR (não do OPERADOR)
--     3 Desossa com lote de abate    PR      P      OPERADOR SUPERVISOR
--     5 Reclassificação              RC      P      SUPERVISOR
--    10 Embutidos                    PR      E      OPERADOR SUPERVISOR
--    20 Tendal                       PR      T      OPERADOR SUPERVISOR
--
--   lotes de abate 101, 102 e 103 alimentaram a ordem 1005; 104 não.
--   Etiquetas já produzidas nesta estação para o saldo e o resumo (ids altos,
--   longe dos que a sequência dá à estação).

------------------------------------------------------------------------------
-- Linhas de venda e produtos
------------------------------------------------------------------------------
INSERT INTO kapro_ven.linha (codigo_linha, descricao, origem, percentual_variacao_embalagem) VALUES
    (1, 'Cortes bovinos desossados', 'P', 5),
    (2, 'Embutidos',                 'E', 3),
    (3, 'Carne com osso',            'T', 10),
    (4, 'Miúdos',                    'M', 5);

UPDATE kapro_ven.produto SET codigo_linha = 1 WHERE sequencial_produto IN (1, 2);
UPDATE kapro_ven.produto SET codigo_linha = 2 WHERE sequencial_produto = 3;
UPDATE kapro_ven.produto SET codigo_linha = 3 WHERE sequencial_produto = 4;

INSERT INTO kapro_mat.material (codigo_material, descricao, codigo_almoxarifado, id_layout_exp) VALUES
    (50103, 'Acém bovino resfriado',        10, 1),
    (50104, 'Costela bovina resfriada',     10, 1),
    (50105, 'Fraldinha bovina resfriada',   10, 1),
    (50106, 'Maminha bovina resfriada',     10, 1),
    (50107, 'Patinho bovino resfriado',     10, 1),
    (60202, 'Linguiça calabresa',           20, 1),
    (60203, 'Salsicha',                     20, 1),
    (70302, 'Dianteiro bovino com osso',    30, 1),
    (80401, 'Fígado bovino',                40, 1);

INSERT INTO kapro_ven.produto
       (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_barra, id_embalagem,
        permite_peso_padrao, tipo_peso_padrao, quantidade_embalagem,
        embalagem_individual, embalagem_coletiva, especie_volume,
        peso_liquido, peso_bruto, tipo_classificacao, dias_validade,
        calcula_validade_sobre, imprimir_etiqueta_producao, exige_etiqueta_interna,
        codigo_unidade_medida, utiliza_pre_pesagem, utiliza_recipiente_industrial, codigo_linha)
VALUES (5,  1003, 'ACÉM BOVINO RESFRIADO',             50103, '7891234000057', 1,
        0, NULL, 12, 0.010, 0.100, 'CX', 20.000, 21.000, NULL, 45, 'E', 1, 0, 'KG', 0, 0, 1),
       (6,  1004, 'COSTELA BOVINA RESFRIADA',          50104, '7891234000064', 1,
        0, NULL, 4,  0.020, 0.100, 'CX', 24.000, 25.000, NULL, 45, 'E', 1, 0, 'KG', 0, 0, 1),
       (7,  1005, 'FRALDINHA BOVINA RESFRIADA',        50105, '7891234000071', 1,
        0, NULL, 10, 0.015, 0.100, 'CX', 15.000, 16.000, NULL, 45, 'E', 1, 0, 'KG', 0, 0, 1),
       (8,  1006, 'MAMINHA BOVINA RESFRIADA',          50106, NULL,            1,
        0, NULL, 10, 0.015, 0.100, 'CX', 15.000, 16.000, NULL, 45, 'E', 1, 0, 'KG', 0, 0, 1),
       (9,  1007, 'PATINHO BOVINO RESFRIADO',          50107, '7891234000095', 1,
        0, NULL, 8,  0.015, 0.100, 'CX', 18.000, 19.000, NULL, 45, 'E', 1, 0, 'KG', 0, 0, 1),
       (10, 2002, 'LINGUIÇA CALABRESA 5 KG',           60202, '7891234000101', 3,
        1, 'A', 10, 0.010, 0.000, 'CX', 5.000, 5.450, NULL, 60, 'E', 1, 0, 'KG', 0, 0, 2),
       (11, 2003, 'SALSICHA 3 KG',                     60203, '7891234000118', 3,
        1, 'A', 6,  0.010, 0.000, 'CX', 3.000, 3.300, NULL, 60, 'E', 1, 0, 'KG', 0, 0, 2),
       (12, 3002, 'DIANTEIRO BOVINO COM OSSO',         70302, NULL,            2,
        0, NULL, 1,  0.000, 0.000, 'PC', 60.000, 61.200, 'CCO', 20, 'E', 1, 0, 'KG', 0, 0, 3),
       (13, 4001, 'FÍGADO BOVINO CONGELADO',           80401, '7891234000132', 1,
        0, NULL, 10, 0.010, 0.100, 'CX', 10.000, 10.600, NULL, 90, 'E', 1, 0, 'KG', 0, 0, 4);

-- Códigos de barras por empresa. A maminha não tem: a estação recusa produzi-la.
INSERT INTO kapro_ven.produto_ean (id_produto_ean, sequencial_produto, codigo_empresa, codigo_ean) VALUES
    (1,  1,  1, '7891234000019'),
    (2,  2,  1, '7891234000026'),
    (3,  3,  1, '7891234000033'),
    (4,  4,  1, '7891234000040'),
    (5,  5,  1, '7891234000057'),
    (6,  6,  1, '7891234000064'),
    (7,  7,  1, '7891234000071'),
    (9,  9,  1, '7891234000095'),
    (10, 10, 1, '7891234000101'),
    (11, 11, 1, '7891234000118'),
    (12, 12, 1, '7891234000125'),
    (13, 13, 1, '7891234000132'),
    (21, 1,  2, '7891234000019');

-- A costela está bloqueada; a fraldinha foi bloqueada e depois liberada.
INSERT INTO kapro_mat.historico_bloqueio_material
       (id_historico_bloqueio_material, codigo_material, tipo, data, usuario, motivo)
VALUES (1, 50104, 'B', kapro.data_hora_servidor() - interval '2 days', 'SUPERVISOR', 'Análise microbiológica'),
       (2, 50105, 'B', kapro.data_hora_servidor() - interval '3 days', 'SUPERVISOR', 'Análise microbiológica'),
       (3, 50105, 'D', kapro.data_hora_servidor() - interval '1 day',  'SUPERVISOR', 'Laudo liberado');

------------------------------------------------------------------------------
-- Clientes, contratos, destinos e ordens de venda
------------------------------------------------------------------------------
INSERT INTO kapro_fin.cliente (codigo_cliente, razao_social) VALUES
    (1, 'Comercial Europa Carnes Ltda'),
    (2, 'Rede Sul Supermercados S.A.');

INSERT INTO kapro_pcp.contrato (id_contrato, descricao, codigo_cliente) VALUES
    (1, 'Exportação UE 2024', 1),
    (2, 'Abastecimento mensal', 2);

INSERT INTO kapro_pec.destino_abate
       (id_destino_abate, descricao, mercado_interno, tipo_destino, exige_etiqueta_interna,
        utiliza_controle_peca, data_producao_data_abate, lote_abate_testeira)
VALUES (1, 'Mercado interno',  1, 'D', 0, 0, 0, 0),
       (2, 'União Europeia',   0, 'E', 0, 1, 1, 1);

INSERT INTO kapro_ven.ordem_venda (id_ordem_venda, codigo_empresa, codigo_cliente, id_destino_abate, descricao) VALUES
    (1, 1, 1, 2, 'Acém para a UE');

-- A desossa pede lotes de abate só quando o destino da ordem de venda os exige.
UPDATE kapro_pcp.linha_producao SET lote_abate_etiqueta_op_destino = 1 WHERE id_linha_producao = 1;

------------------------------------------------------------------------------
-- Lotes de produção
------------------------------------------------------------------------------
INSERT INTO kapro_pcp.parametro_lote
       (id_parametro_lote, codigo_empresa, numero_lote, descricao, operacao, origem,
        valida_peso, amostra, valida_qtde_peca, sobra_producao, retorno_materia_prima)
VALUES (1, 1, 1,  'DESOSSA',                   'PR', 'P', 1, 0, 0, 0, 0),
       (2, 1, 2,  'DESOSSA - SOBRA',           'PR', 'P', 0, 0, 0, 1, 0),
       (3, 1, 3,  'DESOSSA COM LOTE DE ABATE', 'PR', 'P', 1, 0, 1, 0, 0),
       (4, 1, 10, 'EMBUTIDOS',                 'PR', 'E', 0, 0, 0, 0, 0),
       (5, 1, 20, 'TENDAL',                    'PR', 'T', 1, 0, 0, 0, 0),
       (6, 1, 5,  'RECLASSIFICAÇÃO',           'RC', 'P', 0, 0, 0, 0, 0),
       (7, 2, 1,  'DESOSSA FILIAL',            'PR', 'P', 1, 0, 0, 0, 0);

INSERT INTO kapro_pcp.parametro_lote_usuario (id_parametro_lote, usuario) VALUES
    (1, 'OPERADOR'), (1, 'SUPERVISOR'), (1, 'SEMESTORNO'),
    (2, 'SUPERVISOR'),
    (3, 'OPERADOR'), (3, 'SUPERVISOR'),
    (4, 'OPERADOR'), (4, 'SUPERVISOR'),
    (5, 'OPERADOR'), (5, 'SUPERVISOR'),
    (6, 'SUPERVISOR'),
    (7, 'OPERADOR'), (7, 'SUPERVISOR');

------------------------------------------------------------------------------
-- Ordens de produção
------------------------------------------------------------------------------

-- As ordens da desossa levam a origem das etiquetas da desossa ('P').
UPDATE kapro_pcp.tabela_pcp SET origem = 'P' WHERE id_tabela_pcp IN (1001, 2001);
UPDATE kapro_pcp.tabela_pcp SET id_contrato = 2 WHERE id_tabela_pcp = 1001;
-- Cada item programado nomeia o seu lote de produção.
UPDATE kapro_pcp.item_tabela_pcp SET id_parametro_lote = 1 WHERE id_tabela_pcp = 1001;
UPDATE kapro_pcp.item_tabela_pcp SET id_parametro_lote = 4 WHERE id_tabela_pcp IN (1002, 1003);
UPDATE kapro_pcp.item_tabela_pcp SET id_parametro_lote = 5 WHERE id_tabela_pcp = 1004;
UPDATE kapro_pcp.item_tabela_pcp SET id_parametro_lote = 7 WHERE id_tabela_pcp = 2001;

INSERT INTO kapro_pcp.item_tabela_pcp
       (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao, prioridade_producao,
        quantidade_produzir, quantidade_produzida, tolerancia, id_layout_exp, imprime_etiqueta_pallet,
        tipo_unidade_medida, qtd_minima_pecas, qtd_maxima_pecas, codigo_empresa)
VALUES (10013, 1001, 6, 'A', 3, 400.000, 0, 0, 1, 0, 'P', NULL, NULL, 1),
       (10014, 1001, 7, 'A', 4, 300.000, 0, 0, 1, 0, 'P', 10, 10, 1),
       (10015, 1001, 8, 'A', 5, 200.000, 0, 0, 1, 0, 'P', NULL, NULL, 1),
       (10016, 1001, 1, 'A', 6, 20,      0, 0, 1, 0, 'U', NULL, NULL, 1);
UPDATE kapro_pcp.item_tabela_pcp SET id_parametro_lote = 1 WHERE id_item_tabela_pcp BETWEEN 10013 AND 10016;

INSERT INTO kapro_pcp.tabela_pcp
       (id_tabela_pcp, codigo_empresa, id_linha_producao, situacao, prioridade,
        data_programacao, descricao, operacao, origem, lote_abate_etiqueta, id_ordem_venda, id_contrato)
VALUES (1005, 1, 1, 'A', 3, date_trunc('day', kapro.data_hora_servidor()),
        'Acém com rastreio de lote de abate', 'P', 'P', 1, 1, 1),
       (1006, 1, 1, 'A', 4, NULL, 'Patinho - ordem genérica', 'P', 'P', 0, NULL, NULL),
       (1007, 1, 1, 'A', 5, date_trunc('day', kapro.data_hora_servidor()),
        'Miúdos desviados para a desossa', 'P', NULL, 0, NULL, NULL),
       (1008, 1, 1, 'A', 2, date_trunc('day', kapro.data_hora_servidor()),
        'Desossa traseiro - segundo turno', 'P', 'P', 0, NULL, NULL);

INSERT INTO kapro_pcp.item_tabela_pcp
       (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao, prioridade_producao, id_processo,
        quantidade_produzir, quantidade_produzida, tolerancia, id_layout_exp, imprime_etiqueta_pallet,
        tipo_unidade_medida, id_parametro_lote, limite_minimo_peso, limite_maximo_peso,
        qtd_minima_pecas, qtd_maxima_pecas, codigo_empresa)
VALUES (10051, 1005, 5,  'A', 1, NULL, 600.000, 0, 0, 1, 0, 'P', 3,    18.000, 24.000, 12, 12, 1),
       (10061, 1006, 9,  'A', 1, NULL, 500.000, 0, 0, 1, 0, 'P', NULL, NULL, NULL, NULL, NULL, 1),
       (10071, 1007, 13, 'A', 1, NULL, 100.000, 0, 0, 1, 0, 'P', 1,    NULL, NULL, NULL, NULL, 1),
       (10081, 1008, 1,  'A', 1, NULL, 900.000, 0, 0, 1, 0, 'P', 1,    NULL, NULL, NULL, NULL, 1),
       (10082, 1008, 2,  'A', 2, NULL, 50,      0, 0, 1, 0, 'U', 1,    NULL, NULL, NULL, NULL, 1),
       (10033, 1003, 10, 'A', 3, 2,    200,     0, 0, 1, 0, 'U', 4,    NULL, NULL, NULL, NULL, 1),
       (10034, 1003, 11, 'C', 4, 2,    3,       0, 0, 1, 0, 'U', 4,    NULL, NULL, NULL, NULL, 1),
       (10042, 1004, 12, 'A', 2, NULL, 30,      0, 0, 1, 0, 'U', 5,    NULL, NULL, NULL, NULL, 1);

INSERT INTO kapro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, usuario)
SELECT o, 'A', kapro.data_hora_servidor() - interval '90 minutes', 'SUPERVISOR'
  FROM unnest(ARRAY[1005, 1006, 1007, 1008]) o;

-- Lotes de abate que alimentaram a ordem do acém.
INSERT INTO kapro_pec.lote_abate (id_lote_abate, codigo_empresa, numero_lote, sequencia, data_abate) VALUES
    (1, 1, 5101, 101, date_trunc('day', kapro.data_hora_servidor()) - interval '1 day'),
    (2, 1, 5102, 102, date_trunc('day', kapro.data_hora_servidor()) - interval '1 day'),
    (3, 1, 5103, 103, date_trunc('day', kapro.data_hora_servidor())),
    (4, 1, 5104, 104, date_trunc('day', kapro.data_hora_servidor()));

INSERT INTO kapro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, descricao) VALUES
    (1, 1005, 'Desossa de dianteiros para acém');

INSERT INTO kapro_pcp.ordem_producao_lote (id_ordem_producao_lote, id_ordem_producao, id_lote_abate) VALUES
    (1, 1, 1), (2, 1, 2), (3, 1, 3);

------------------------------------------------------------------------------
-- Etiquetas já produzidas na estação de demonstração
------------------------------------------------------------------------------
INSERT INTO kapro_pcp.lote_entrada
       (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento,
        especie_movimento, id_parametro_lote, quantidade, producao, id_tabela_pcp, id_item_tabela_pcp,
        id_linha_producao, nome_terminal, id_processo, data_etiqueta)
SELECT e.caixa, e.caixa::text || '001',
       date_trunc('day', kapro.data_hora_servidor()), e.produto, e.peso, 100,
       'PRD', e.lote, e.pecas, 1, e.ordem, e.item,
       e.linha, 'BALANCA-DEMO', e.processo, kapro.data_hora_servidor() - e.minutos * interval '1 minute'
  FROM (VALUES
        (900001, 1,  19.050, 1, 10, 1001, 10011, 1, NULL::numeric, 50),
        (900002, 1,  18.520, 1, 10, 1001, 10011, 1, NULL, 44),
        (900003, 1,  18.810, 1, 10, 1001, 10011, 1, NULL, 38),
        (900004, 2,  20.100, 1, 4,  1001, 10012, 1, NULL, 31),
        (900005, 2,  19.870, 1, 4,  1001, 10012, 1, NULL, 25),
        (900006, 1,  18.900, 1, 10, 1001, 10016, 1, NULL, 20),
        (900007, 1,  19.200, 1, 10, 1001, 10016, 1, NULL, 14),
        (900008, 5,  20.400, 3, 10, 1005, 10051, 1, NULL, 8),
        (900009, 3,  5.010,  4, 10, 1003, 10031, 2, 2,    60),
        (900010, 3,  5.020,  4, 10, 1003, 10031, 2, 2,    55),
        (900011, 3,  4.990,  4, 10, 1003, 10031, 2, 2,    50),
        (900012, 3,  5.000,  4, 10, 1003, 10031, 2, 2,    45),
        (900013, 10, 5.030,  4, 10, 1003, 10033, 2, 2,    40),
        (900014, 10, 5.010,  4, 10, 1003, 10033, 2, 2,    35),
        (900015, 11, 3.020,  4, 6,  1003, 10034, 2, 2,    30),
        (900016, 11, 3.010,  4, 6,  1003, 10034, 2, 2,    26),
        (900017, 11, 3.000,  4, 6,  1003, 10034, 2, 2,    22)
       ) AS e(caixa, produto, peso, lote, pecas, ordem, item, linha, processo, minutos);

-- Peças por lote de abate da caixa de acém.
INSERT INTO kapro_pcp.lote_entrada_lote_abate (id_lote_entrada_lote_abate, id_lote_entrada, id_lote_abate, quantidade_peca)
SELECT nextval('kapro_pcp.sq_lote_entrada_lote_abate'), l.id_lote_entrada, x.lote, x.pecas
  FROM kapro_pcp.lote_entrada l
  CROSS JOIN (VALUES (1, 6), (2, 4)) AS x(lote, pecas)
 WHERE l.id_lote_entrada = 900008;
