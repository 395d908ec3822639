-- Cadastros: layouts, embalagens, materiais, produtos, movimentos, endereços,
-- motivos de estorno, balanças, processos de produção.

INSERT INTO kapro_ven.layout_exp
       (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta, tipo, id_idioma)
VALUES (1, 'Etiqueta de produção padrão',
        'SELECT l.numero_caixa, l.peso, p.descricao FROM kapro_pcp.lote_entrada l JOIN kapro_ven.produto p ON p.sequencial_produto = l.sequencial_produto WHERE l.numero_caixa = :numero_caixa',
        1, 1,
        E'^XA\n^FO40,40^A0N,40,40^FD<<DESCRICAO>>^FS\n^FO40,100^A0N,30,30^FDCaixa: <<NUMERO_CAIXA>>^FS\n^FO40,150^A0N,30,30^FDPeso liq.: <<PESO>> kg^FS\n^XZ',
        'ZPL', 1),
       (2, 'Etiqueta de pallet homogêneo',
        'SELECT p.id_pallet FROM kapro_pcp.pallet p WHERE p.id_pallet = :id_pallet',
        1, 1,
        E'^XA\n^FO40,40^A0N,50,50^FDPALLET <<ID_PALLET>>^FS\n^XZ',
        'ZPL', 1);

INSERT INTO kapro_ven.embalagem
       (id_embalagem, descricao, utiliza_embalagem_plastica, peso_embalagem_plastica, peso)
VALUES (1, 'Caixa de papelão 20 kg', 0, 0, 0.800),
       (2, 'Caixa plástica retornável', 1, 0.050, 1.200),
       (3, 'Caixa de papelão 5 kg', 0, 0, 0.350);

INSERT INTO kapro_mat.material (codigo_material, descricao, codigo_almoxarifado, id_layout_exp) VALUES
    (50101, 'Picanha bovina resfriada',      10, 1),
    (50102, 'Contrafilé bovino resfriado',   10, 1),
    (60201, 'Linguiça toscana',              20, 1),
    (70301, 'Traseiro bovino com osso',      30, 1);

INSERT INTO kapro_mat.tipo_movimentacao (codigo_tipo_movimentacao, descricao, codigo_especie) VALUES
    (100, 'Entrada por produção',      'PRD'),
    (110, 'Entrada por reprocessamento', 'RPR'),
    (120, 'Entrada por reclassificação', 'RCL');

INSERT INTO kapro_mat.endereco_almoxarifado (id_endereco_almoxarifado, descricao, id_camara) VALUES
    (1, 'Câmara 1 - Rua A - Posição 01', 1),
    (2, 'Câmara 1 - Rua A - Posição 02', 1),
    (3, 'Câmara 2 - Túnel de congelamento', 2);

INSERT INTO kapro_ven.produto
       (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_barra, id_embalagem,
        permite_peso_padrao, tipo_peso_padrao, quantidade_embalagem,
        embalagem_individual, embalagem_coletiva, especie_volume,
        peso_liquido, peso_bruto, tipo_classificacao, dias_validade,
        calcula_validade_sobre, imprimir_etiqueta_producao, exige_etiqueta_interna,
        codigo_unidade_medida, utiliza_pre_pesagem, utiliza_recipiente_industrial)
VALUES (1, 1001, 'PICANHA BOVINA RESFRIADA A VÁCUO', 50101, '7891234000019', 1,
        0, NULL, 10,
        0.015, 0.100, 'CX',
        18.000, 19.050, NULL, 45,
        'E', 1, 0,
        'KG', 0, 0),
       (2, 1002, 'CONTRAFILÉ BOVINO RESFRIADO', 50102, '7891234000026', 1,
        0, NULL, 4,
        0.020, 0.080, 'CX',
        20.000, 20.960, NULL, 45,
        'E', 1, 0,
        'KG', 0, 0),
       (3, 2001, 'LINGUIÇA TOSCANA 5 KG', 60201, '7891234000033', 3,
        1, 'A', 10,
        0.010, 0.000, 'CX',
        5.000, 5.450, NULL, 60,
        'E', 1, 0,
        'KG', 0, 0),
       (4, 3001, 'TRASEIRO BOVINO COM OSSO', 70301, NULL, 2,
        0, NULL, 1,
        0.000, 0.000, 'PC',
        80.000, 81.200, 'CCO', 20,
        'E', 1, 1,
        'KG', 0, 0);

INSERT INTO kapro_pcp.motivo_estorno_producao (id_motivo_estorno, descricao) VALUES
    (1, 'Peso incorreto'),
    (2, 'Produto trocado'),
    (3, 'Etiqueta danificada'),
    (4, 'Erro de lote');

INSERT INTO kapro_pcp.balanca
       (id_balanca, nome_modelo_balanca, rotina, forma_envio_peso, posicao_inicio_seq_pesagem, tamanho_seq_pesagem)
VALUES (1, 'TOLEDO', 'G', 1, 1, 6),
       (2, 'LIDER',  'G', 1, 2, 6),
       (3, 'DIGITRON', 'M', 0, 0, 0);  -- rotina própria do modelo

-- Etapas de produção dos embutidos.
INSERT INTO kapro_pcp.processo (id_processo, descricao) VALUES
    (1, 'Moagem'),
    (2, 'Embutimento'),
    (3, 'Cozimento'),
    (4, 'Embalagem');
