-- Produtos. Pesos em kg; indicadores 1/0.

CREATE TABLE kapro_ven.produto (
    sequencial_produto             numeric(12) PRIMARY KEY,
    -- Numérico: a estação envia o código ora como texto ("00001001"), ora
    -- como número; numa coluna numérica os dois encontram o mesmo produto.
    codigo_produto                 numeric(15) NOT NULL
                                   CONSTRAINT uk_produto_codigo UNIQUE,
    descricao                      varchar(150) NOT NULL,
    codigo_material                numeric(12)
                                   REFERENCES kapro_mat.material (codigo_material),
    codigo_barra                   varchar(50),
    id_embalagem                   numeric(12)
                                   REFERENCES kapro_ven.embalagem (id_embalagem),
    permite_peso_padrao            numeric(1),
    tipo_peso_padrao               varchar(1),     -- 'A' fixo, 'V' variável
    valida_producao_peso_padrao    numeric(1),
    variacao_peso_padrao_minimo    numeric(12,3),
    variacao_peso_padrao_maximo    numeric(12,3),
    quantidade_embalagem           numeric(8),     -- peças por caixa
    embalagem_individual           numeric(12,3),  -- kg da embalagem de cada peça
    embalagem_coletiva             numeric(12,3),  -- kg da embalagem coletiva de cada caixa
    especie_volume                 varchar(20),
    peso_liquido                   numeric(12,3),
    peso_bruto                     numeric(12,3),
    tipo_classificacao             varchar(10),    -- 'CCO' = taras de carretilha/gancheira
    utiliza_gancheira              numeric(1),
    tara_gancheira                 numeric(12,3),
    tara_carretilha                numeric(12,3),
    dias_validade                  numeric(5),
    calcula_validade_sobre         varchar(1) DEFAULT 'E',   -- 'E' data da etiqueta, outro = data de abate
    utiliza_pre_pesagem            numeric(1),
    utiliza_recipiente_industrial  numeric(1),
    tara_vara                      numeric(12,3),
    imprimir_etiqueta_producao     numeric(1) DEFAULT 1,     -- 0 = grava sem imprimir
    id_grupo                       numeric(12),
    exige_etiqueta_interna         numeric(1),
    codigo_unidade_medida          varchar(6),
    tipo_peca                      varchar(10)
);
CREATE INDEX ix_produto_material ON kapro_ven.produto (codigo_material);
