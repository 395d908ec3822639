-- O que a estação lê além da balança: pré-etiquetas impressas antes pelo
-- encaixotamento, etiquetas internas das peças e os códigos GTIN dos
-- produtos. Criado só o que ainda não existir.

SET client_min_messages = warning;

-- Pré-etiquetas: gravadas pela linha de encaixotamento (esteira ou
-- pré-pesagem); a estação só lê. AMOSTRA 'S' = a caixa é amostra do lote e
-- só pode ser produzida depois de apontada a coleta (DATA_COLETA_AMOSTRA).
-- ID_TABELA_PCP nulo ou 0 = sem ordem.
CREATE TABLE IF NOT EXISTS kapro_pcp.pre_etiqueta (
    id_pre_etiqueta      numeric(15) PRIMARY KEY,
    id_alfa              varchar(20),
    sequencial_produto   numeric(12) NOT NULL
                         REFERENCES kapro_ven.produto (sequencial_produto),
    id_linha_producao    numeric(12)
                         REFERENCES kapro_pcp.linha_producao (id_linha_producao),
    pecas                numeric(6) NOT NULL DEFAULT 0 CHECK (pecas >= 0),
    amostra              varchar(1) NOT NULL DEFAULT 'N' CHECK (amostra IN ('S', 'N')),
    data_coleta_amostra  timestamp(0) without time zone,
    id_tabela_pcp        numeric(12),
    data_criacao         timestamp(0) without time zone DEFAULT kapro.data_hora_servidor()
);
CREATE UNIQUE INDEX IF NOT EXISTS uk_pre_etiqueta_id_alfa ON kapro_pcp.pre_etiqueta (id_alfa);
CREATE INDEX IF NOT EXISTS ix_producao_automatica_pre_etiqueta
    ON kapro_pcp.producao_automatica (id_pre_etiqueta);

-- O padrão do código de barras do produto ('13' = GTIN-13).
ALTER TABLE kapro_ven.produto_ean ADD COLUMN IF NOT EXISTS padrao varchar(2) DEFAULT '13';

-- Etiquetas internas: procuradas pelo código lido.
CREATE INDEX IF NOT EXISTS ix_etiqueta_interna_codigo ON kapro_pcp.etiqueta_interna (codigo_barra);
