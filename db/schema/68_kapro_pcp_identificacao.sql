-- O que a identificação de etiquetas (estorno, segunda via, reprocessamento)
-- consulta além da própria etiqueta: os leiautes de código de barras das
-- caixas, os motivos de segunda via e a pesagem de desossa de onde a caixa
-- saiu. Criado só o que ainda não existir.

SET client_min_messages = warning;

-- Leiautes de código de barras lidos pela estação, um por tamanho do código
-- lido (CAMPO_CHAVE = quantidade de caracteres).
CREATE TABLE IF NOT EXISTS kapro_pcp.parametro_codigo_barras (
    id_parametro_codigo_barras  numeric(12) PRIMARY KEY,
    campo_chave                 numeric(4) NOT NULL CHECK (campo_chave > 0),
    descricao                   varchar(100)
);
CREATE INDEX IF NOT EXISTS ix_parametro_codigo_barras_chave
    ON kapro_pcp.parametro_codigo_barras (campo_chave);

-- As partes de cada leiaute: de POSICAO (a partir de 1) QTD_DIGITOS
-- caracteres. COLUNA_RELACIONADA nomeia a parte ("NUMERO_CAIXA",
-- "CODIGO_FABRICA", ...).
CREATE TABLE IF NOT EXISTS kapro_pcp.item_parametro_codigo_barras (
    id_item_parametro_codigo_barras  numeric(12) PRIMARY KEY,
    id_parametro_codigo_barras       numeric(12) NOT NULL
                                     REFERENCES kapro_pcp.parametro_codigo_barras (id_parametro_codigo_barras)
                                     ON DELETE CASCADE,
    coluna_relacionada               varchar(30) NOT NULL,
    posicao                          numeric(4) NOT NULL CHECK (posicao > 0),
    qtd_digitos                      numeric(4) NOT NULL CHECK (qtd_digitos > 0)
);
CREATE INDEX IF NOT EXISTS ix_item_parametro_codigo_barras
    ON kapro_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras, coluna_relacionada);

-- Motivos de impressão de segunda via.
CREATE TABLE IF NOT EXISTS kapro_pcp.motivo_segunda_via (
    id_motivo_segunda_via  numeric(6) PRIMARY KEY,
    descricao              varchar(100) NOT NULL
);

-- A pesagem de desossa que a produção automática gerou para uma caixa: uma
-- etiqueta assim cancelada ainda pode ser estornada.
ALTER TABLE kapro_pec.pesagem_desossa
    ADD COLUMN IF NOT EXISTS id_lote_entrada                numeric(12),
    ADD COLUMN IF NOT EXISTS pesagem_gerada_processo_autom  numeric(1);
CREATE INDEX IF NOT EXISTS ix_pesagem_desossa_lote ON kapro_pec.pesagem_desossa (id_lote_entrada);
