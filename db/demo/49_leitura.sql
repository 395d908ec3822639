-- Leitura de pré-etiquetas e de etiquetas internas na estação de
-- demonstração (linha 1 Desossa Bovina).
--
-- Código da pré-etiqueta (24 caracteres): produto (9) + número da
-- pré-etiqueta (10) + 3 livres + peças (2). Por exemplo
--   000001001 0000000101 000 10  -> picanha, pré-etiqueta 101, 10 peças
--   101  picanha, ordem 1001, 10 peças: pronta para produzir
--   102  picanha, sem ordem, 8 peças: vale para qualquer ordem
--   103  contrafilé da ordem 1004 (tendal): recusada nesta linha
--   104  picanha já produzida (caixa 900001001): recusada
--   105  picanha, amostra do lote ainda não coletada: recusada com a coleta ligada
--   106  picanha com identificação alfanumérica "PE00106"
--   107  picanha com 0 peças no código e na pré-etiqueta: recusada
--   108  filé mignon porcionado, ordem 1012, 3 peças com etiqueta interna
--
-- Etiqueta interna (22 dígitos): item da ordem (10) + produto (8) + 4 livres.
-- O filé mignon porcionado (1012, ordem 1012 item 10121) exige as etiquetas
-- internas das peças da caixa:
--   0000010121 00001012 0001 .. 0006  livres
--   0000010121 00001012 0009          já na caixa 900001001
--   0000010121 00001001 0007          de outro produto
--   0000010011 00001012 0008          de outro item de ordem

INSERT INTO kapro_ven.produto
       (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_barra, id_embalagem,
        permite_peso_padrao, tipo_peso_padrao, quantidade_embalagem,
        embalagem_individual, embalagem_coletiva, especie_volume,
        peso_liquido, peso_bruto, tipo_classificacao, dias_validade,
        calcula_validade_sobre, imprimir_etiqueta_producao, exige_etiqueta_interna,
        codigo_unidade_medida, utiliza_pre_pesagem, utiliza_recipiente_industrial, codigo_linha)
VALUES (15, 1012, 'FILÉ MIGNON BOVINO PORCIONADO', 50101, '7891234000156', 1,
        0, NULL, 6,
        0.015, 0.100, 'CX',
        18.000, 19.050, NULL, 45,
        'E', 1, 1,
        'KG', 0, 0, 1);

INSERT INTO kapro_ven.produto_ean (id_produto_ean, sequencial_produto, codigo_empresa, codigo_ean) VALUES
    (15, 15, 1, '7891234000156');

INSERT INTO kapro_pcp.tabela_pcp
       (id_tabela_pcp, codigo_empresa, id_linha_producao, situacao, prioridade,
        data_programacao, descricao, operacao, origem, lote_abate_etiqueta)
VALUES (1012, 1, 1, 'A', 7, date_trunc('day', kapro.data_hora_servidor()),
        'Filé mignon porcionado - peças com etiqueta interna', 'P', 'P', 0);

INSERT INTO kapro_pcp.item_tabela_pcp
       (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao, prioridade_producao,
        quantidade_produzir, quantidade_produzida, tolerancia, id_layout_exp, imprime_etiqueta_pallet,
        tipo_unidade_medida, id_parametro_lote, codigo_empresa)
VALUES (10121, 1012, 15, 'A', 1, 300.000, 0, 0, 10, 0, 'P', 1, 1);

INSERT INTO kapro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, usuario)
VALUES (1012, 'A', kapro.data_hora_servidor() - interval '1 hour', 'SUPERVISOR');

INSERT INTO kapro_pcp.pre_etiqueta
       (id_pre_etiqueta, id_alfa, sequencial_produto, id_linha_producao, pecas, amostra,
        data_coleta_amostra, id_tabela_pcp)
VALUES (101, NULL,      1, 1, 10, 'N', NULL, 1001),
       (102, NULL,      1, 1,  8, 'N', NULL, NULL),
       (103, NULL,      2, 3,  4, 'N', NULL, 1004),
       (104, NULL,      1, 1, 10, 'N', NULL, 1001),
       (105, NULL,      1, 1, 10, 'S', NULL, 1001),
       (106, 'PE00106', 1, 1,  9, 'N', NULL, 1001),
       (107, NULL,      1, 1,  0, 'N', NULL, 1001),
       (108, NULL,     15, 1,  3, 'N', NULL, 1012);

INSERT INTO kapro_pcp.producao_automatica
       (id_producao_automatica, id_linha_producao, id_pre_etiqueta, id_lote_entrada, data_producao,
        data_criacao, usuario_criacao, mensagem_erro, id_tabela_pcp, origem_automatica)
VALUES (900104, 1, 104, 900001,
        date_trunc('day', kapro.data_hora_servidor()), kapro.data_hora_servidor() - interval '50 minutes',
        'OPERADOR', 'Gerado Lote Entrada (Saída de Produção)', 1001, 0);

INSERT INTO kapro_pcp.etiqueta_interna (id_etiqueta_interna, codigo_barra, sequencial_produto, id_lote_entrada) VALUES
    (900101, '0000010121000010120001', 15, NULL),
    (900102, '0000010121000010120002', 15, NULL),
    (900103, '0000010121000010120003', 15, NULL),
    (900104, '0000010121000010120004', 15, NULL),
    (900105, '0000010121000010120005', 15, NULL),
    (900106, '0000010121000010120006', 15, NULL),
    (900107, '0000010121000010010007',  1, NULL),
    (900108, '0000010011000010120008', 15, NULL),
    (900109, '0000010121000010120009', 15, 900001);
