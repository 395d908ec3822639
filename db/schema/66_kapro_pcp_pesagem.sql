-- Pesagem: recipientes industriais (carrinhos, caixas, tambores) em que o
-- produto é pesado; o peso do recipiente e das varas entra na tara da caixa.
-- Pesos em kg.

CREATE TABLE kapro_pcp.recipiente_industrial (
    id_recipiente_industrial  numeric(12) PRIMARY KEY,
    codigo                    varchar(20) NOT NULL
                              CONSTRAINT uk_recipiente_industrial_codigo UNIQUE,
    descricao                 varchar(100) NOT NULL,
    peso                      numeric(12,3) NOT NULL DEFAULT 0
                              CONSTRAINT ck_recipiente_industrial_peso CHECK (peso >= 0)
);
