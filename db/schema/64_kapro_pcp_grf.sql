-- Gráficos GRF que os layouts imprimem: pacotes de arquivos que a impressora
-- precisa guardar antes das etiquetas, os pacotes de cada layout e o registro
-- de cada arquivo enviado a uma impressora.

CREATE TABLE kapro_pcp.pacote_grf (
    id_pacote_grf        numeric(12) PRIMARY KEY,
    descricao            varchar(100) NOT NULL
);

CREATE TABLE kapro_pcp.arquivos_grf (
    id_arquivos_grf      numeric(12) PRIMARY KEY,
    id_pacote_grf        numeric(12) NOT NULL REFERENCES kapro_pcp.pacote_grf (id_pacote_grf),
    nome_arquivo         varchar(100) NOT NULL,
    arquivo              text NOT NULL          -- o texto inteiro do download (~DG...)
);
CREATE INDEX ix_arquivos_grf_pacote ON kapro_pcp.arquivos_grf (id_pacote_grf);

CREATE TABLE kapro_ven.layout_exp_grf (
    id_layout_exp        numeric(12) NOT NULL REFERENCES kapro_ven.layout_exp (id_layout_exp),
    id_pacote_grf        numeric(12) NOT NULL REFERENCES kapro_pcp.pacote_grf (id_pacote_grf),
    PRIMARY KEY (id_layout_exp, id_pacote_grf)
);

CREATE TABLE kapro_pcp.arquivos_grf_impressao (
    id_arquivos_grf_impressao numeric(12) PRIMARY KEY,   -- de sq_arquivos_grf_impressao
    id_arquivos_grf      numeric(12) REFERENCES kapro_pcp.arquivos_grf (id_arquivos_grf),
    descricao_pacote     varchar(100),
    nome_arquivo         varchar(100),
    data_impressao       timestamp(0) without time zone NOT NULL,
    usuario_impressao    varchar(30) NOT NULL,
    estacao_trabalho     varchar(100),
    porta_impressao      varchar(200)
);
