-- A desossa da ordem 1001 pesou picanha (1001) que foi para o filé mignon porcionado da ordem
-- 1012 (item 10121), cuja ficha técnica usa o material da picanha: a etiqueta
-- "OP000001001" + "1001" leva a estação à ordem 1012 e ao produto 1012.
INSERT INTO kapro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, descricao) VALUES
    (5001, 1001, 'Desossa de traseiros: picanha');
INSERT INTO kapro_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, sequencial_produto, peso)
VALUES (900001, 5001, 1, 18.800);
INSERT INTO kapro_pcp.saida_producao_processos (id_saida_producao_processos, id_pesagem_desossa, id_item_tabela_pcp)
VALUES (1, 900001, 10121);
INSERT INTO kapro_pcp.ficha_tecnica_item (id_ficha_tecnica_item, sequencial_produto, codigo_material, especie)
VALUES (1, 15, 50101, 'M');
