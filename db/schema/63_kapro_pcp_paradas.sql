-- Paradas da produção: categorias e motivos, e o registro de cada parada de
-- uma estação de trabalho (início, fim, linha, ordem, operador e motivo).

CREATE TABLE kapro_pcp.categoria_parada (
    id_categoria_parada        numeric(6) PRIMARY KEY,
    descricao                  varchar(60) NOT NULL
);

CREATE TABLE kapro_pcp.categoria_parada_motivo (
    id_categoria_parada_motivo numeric(6) PRIMARY KEY,
    descricao                  varchar(60) NOT NULL,
    id_categoria_parada        numeric(6) NOT NULL
                               REFERENCES kapro_pcp.categoria_parada (id_categoria_parada)
);
CREATE INDEX ix_categoria_parada_motivo_categoria
    ON kapro_pcp.categoria_parada_motivo (id_categoria_parada);

CREATE TABLE kapro_pcp.controle_parada_producao (
    id_controle_parada_producao numeric(12) PRIMARY KEY,          -- de sq_controle_parada_producao
    id_linha_producao           numeric(12)
                                REFERENCES kapro_pcp.linha_producao (id_linha_producao),
    id_tabela_pcp               numeric(12)
                                REFERENCES kapro_pcp.tabela_pcp (id_tabela_pcp),
    estacao_trabalho            varchar(100) NOT NULL,
    data_hora_inicio            timestamp(0) without time zone NOT NULL,
    operador                    varchar(30),
    origem_parada               numeric(1) NOT NULL,              -- 1 = saída da produção, 0 = entrada
    data_hora_final             timestamp(0) without time zone,   -- nulo enquanto parada
    id_categoria_parada_motivo  numeric(6)
                                REFERENCES kapro_pcp.categoria_parada_motivo (id_categoria_parada_motivo),
    CONSTRAINT ck_parada_encerrada_com_motivo
        CHECK (data_hora_final IS NULL OR id_categoria_parada_motivo IS NOT NULL)
);
-- Uma estação nunca tem duas paradas abertas do mesmo programa.
CREATE UNIQUE INDEX uk_controle_parada_aberta
    ON kapro_pcp.controle_parada_producao (estacao_trabalho, origem_parada)
    WHERE data_hora_final IS NULL;
