-- O caminho da desossa até a ordem de destino, lido pelas etiquetas "OP" da estação: das
-- pesagens da desossa de uma ordem de produção (KAPRO_PEC.PESAGEM_DESOSSA) ao item da ordem de
-- destino de cada pesagem, e as fichas técnicas dos produtos.

-- Para onde foi cada pesagem da desossa: o item da ordem de destino.
CREATE TABLE kapro_pcp.saida_producao_processos (
    id_saida_producao_processos numeric(12) PRIMARY KEY,
    id_pesagem_desossa          bigint NOT NULL REFERENCES kapro_pec.pesagem_desossa (id_pesagem_desossa),
    id_item_tabela_pcp          numeric(12) NOT NULL REFERENCES kapro_pcp.item_tabela_pcp (id_item_tabela_pcp)
);
CREATE INDEX ix_saida_producao_processos_pesagem ON kapro_pcp.saida_producao_processos (id_pesagem_desossa);

-- Ficha técnica: os componentes de um produto; ESPECIE 'M' é matéria-prima (um material).
CREATE TABLE kapro_pcp.ficha_tecnica_item (
    id_ficha_tecnica_item numeric(12) PRIMARY KEY,
    sequencial_produto    numeric(12) NOT NULL REFERENCES kapro_ven.produto (sequencial_produto),
    codigo_material       numeric(12) NOT NULL REFERENCES kapro_mat.material (codigo_material),
    especie               varchar(1) NOT NULL
);
CREATE INDEX ix_ficha_tecnica_item_material ON kapro_pcp.ficha_tecnica_item (codigo_material, especie);
