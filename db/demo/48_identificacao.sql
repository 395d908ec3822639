-- Leitura de etiquetas de caixa na identificação (estorno, segunda via) e os
-- motivos de segunda via da planta de demonstração.
--
-- Códigos de barras das caixas da planta (layouts 10 e 12, 35_layouts.sql):
--   GS1-128 da desossa: "01" + GTIN (14) + "3103" + peso (6) + "11" + fabricação
--   (6) + "17" + validade (6) + "21" + número da caixa, que começa na posição 45;
--   Code 128 do tendal: só o número da caixa.
-- O número da caixa é o sequencial seguido do código de fábrica da linha
-- ("001"): 12 caracteres nas caixas numeradas pela estação (formato de 9
-- dígitos da empresa 1), 9 nas caixas já produzidas da demonstração.
INSERT INTO kapro_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao) VALUES
    (1, 56, 'Caixa desossa GS1-128 - número de 9 dígitos'),
    (2, 53, 'Caixa desossa GS1-128 - número de 6 dígitos'),
    (3, 12, 'Caixa tendal Code 128 - número de 9 dígitos'),
    (4,  9, 'Caixa tendal Code 128 - número de 6 dígitos');

INSERT INTO kapro_pcp.item_parametro_codigo_barras
       (id_item_parametro_codigo_barras, id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
VALUES (1, 1, 'GTIN',           3, 14),
       (2, 1, 'NUMERO_CAIXA',  45,  9),
       (3, 1, 'CODIGO_FABRICA', 54,  3),
       (4, 2, 'GTIN',           3, 14),
       (5, 2, 'NUMERO_CAIXA',  45,  6),
       (6, 2, 'CODIGO_FABRICA', 51,  3),
       (7, 3, 'NUMERO_CAIXA',   1,  9),
       (8, 3, 'CODIGO_FABRICA', 10,  3),
       (9, 4, 'NUMERO_CAIXA',   1,  6),
       (10, 4, 'CODIGO_FABRICA', 7,  3);

INSERT INTO kapro_pcp.motivo_segunda_via (id_motivo_segunda_via, descricao) VALUES
    (1, 'Etiqueta danificada'),
    (2, 'Etiqueta ilegível'),
    (3, 'Falha na impressão'),
    (4, 'Troca de embalagem');
