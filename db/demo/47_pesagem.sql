-- Pesagem na estação de demonstração: recipientes industriais e um produto
-- pesado neles, com varas (linha 1 Desossa Bovina, ordem 1011):
--   1011  acém moído no recipiente industrial, 0,350 kg por vara; a última
--         caixa de hoje nesta linha usou a caixa plástica com 3 varas, que a
--         estação sugere.

INSERT INTO kapro_pcp.recipiente_industrial (id_recipiente_industrial, codigo, descricao, peso) VALUES
    (1, 'CR01', 'Carrinho inox 200 L', 38.500),
    (2, 'CX02', 'Caixa plástica 60 L',  4.200),
    (3, 'TB03', 'Tambor 100 L',         9.800);

INSERT INTO kapro_ven.produto
       (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_barra, id_embalagem,
        permite_peso_padrao, tipo_peso_padrao, quantidade_embalagem,
        embalagem_individual, embalagem_coletiva, especie_volume,
        peso_liquido, peso_bruto, tipo_classificacao, dias_validade,
        calcula_validade_sobre, imprimir_etiqueta_producao, exige_etiqueta_interna,
        codigo_unidade_medida, utiliza_pre_pesagem, utiliza_recipiente_industrial, tara_vara, codigo_linha)
VALUES (14, 1011, 'ACÉM MOÍDO EM RECIPIENTE INDUSTRIAL', 50103, '7891234000141', 1,
        0, NULL, 1,
        0.000, 0.000, 'RI',
        60.000, 60.800, NULL, 30,
        'E', 1, 0,
        'KG', 0, 1, 0.350, 1);

INSERT INTO kapro_ven.produto_ean (id_produto_ean, sequencial_produto, codigo_empresa, codigo_ean) VALUES
    (14, 14, 1, '7891234000141');

INSERT INTO kapro_pcp.tabela_pcp
       (id_tabela_pcp, codigo_empresa, id_linha_producao, situacao, prioridade,
        data_programacao, descricao, operacao, origem, lote_abate_etiqueta)
VALUES (1011, 1, 1, 'A', 6, date_trunc('day', kapro.data_hora_servidor()),
        'Acém moído em recipiente industrial', 'P', 'P', 0);

INSERT INTO kapro_pcp.item_tabela_pcp
       (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao, prioridade_producao,
        quantidade_produzir, quantidade_produzida, tolerancia, id_layout_exp, imprime_etiqueta_pallet,
        tipo_unidade_medida, id_parametro_lote, codigo_empresa)
VALUES (10111, 1011, 14, 'A', 1, 1000.000, 0, 0, 1, 0, 'P', 1, 1);

INSERT INTO kapro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, usuario)
VALUES (1011, 'A', kapro.data_hora_servidor() - interval '1 hour', 'SUPERVISOR');

INSERT INTO kapro_pcp.lote_entrada
       (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento,
        especie_movimento, id_parametro_lote, quantidade, producao, id_tabela_pcp, id_item_tabela_pcp,
        id_linha_producao, nome_terminal, data_etiqueta,
        id_recipiente_industrial, qtde_vara, tara_total_vara, peso_recipiente)
VALUES (900101, '900101001', date_trunc('day', kapro.data_hora_servidor()), 14, 58.400, 100,
        'PRD', 1, 1, 1, 1011, 10111,
        1, 'BALANCA-DEMO', kapro.data_hora_servidor() - interval '12 minutes',
        2, 3, 1.050, 4.200);
