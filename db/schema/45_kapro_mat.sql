-- Materiais, tipos de movimentação e endereços de almoxarifado.

CREATE TABLE kapro_mat.material (
    codigo_material      numeric(12) PRIMARY KEY,
    descricao            varchar(150),
    codigo_almoxarifado  numeric(6),       -- almoxarifado padrão das etiquetas do material
    id_layout_exp        numeric(12)       -- layout usado quando o item da ordem não tem o seu
                         REFERENCES kapro_ven.layout_exp (id_layout_exp)
);

CREATE TABLE kapro_mat.tipo_movimentacao (
    codigo_tipo_movimentacao  numeric(6) PRIMARY KEY,
    descricao                 varchar(100),
    codigo_especie            varchar(10)   -- espécie do movimento gravada na etiqueta
);

CREATE TABLE kapro_mat.endereco_almoxarifado (
    id_endereco_almoxarifado  numeric(12) PRIMARY KEY,
    descricao                 varchar(100),
    id_camara                 numeric(12)   -- câmara fria onde fica o endereço
);
