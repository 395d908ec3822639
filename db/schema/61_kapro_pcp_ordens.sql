-- Escolha de ordem, produto e lote na estação: linhas de venda e códigos de
-- barras dos produtos, bloqueio de materiais, ordens de venda e destinos de
-- abate, contratos e clientes, lotes de produção (parâmetros de lote) e seus
-- usuários, lotes de abate que alimentaram cada ordem e as peças de cada
-- lote de abate em cada caixa, e o resumo da produção por item de ordem.

------------------------------------------------------------------------------
-- Produtos: linha de venda, códigos de barras, parâmetros por empresa
------------------------------------------------------------------------------

-- Linha de venda do produto. ORIGEM é a origem das etiquetas que a produz
-- ('P' desossa, 'E' embutidos, 'M' miúdos, 'I' industrializados, 'T' carne
-- com osso): uma estação só confirma produtos da sua origem, salvo quando a
-- ordem diz a sua.
CREATE TABLE kapro_ven.linha (
    codigo_linha                   numeric(6) PRIMARY KEY,
    descricao                      varchar(100) NOT NULL,
    origem                         varchar(1),
    -- Variação aceita da embalagem: abaixo de peso bruto - peso bruto x % / 100
    -- o peso não conta como caixa (itens sem limite mínimo próprio).
    percentual_variacao_embalagem  numeric(7,3)
);

ALTER TABLE kapro_ven.produto
    ADD COLUMN codigo_linha numeric(6) REFERENCES kapro_ven.linha (codigo_linha);

-- Códigos de barras (GTIN) dos produtos, por empresa. Um produto sem código
-- de barras não pode ser produzido na estação.
CREATE TABLE kapro_ven.produto_ean (
    id_produto_ean      numeric(12) PRIMARY KEY,
    sequencial_produto  numeric(12) NOT NULL
                        REFERENCES kapro_ven.produto (sequencial_produto),
    codigo_empresa      numeric(6) NOT NULL
                        REFERENCES kapro_fis.empresa (codigo_empresa),
    codigo_ean          varchar(20) NOT NULL,
    CONSTRAINT uk_produto_ean UNIQUE (codigo_ean, codigo_empresa)
);
CREATE INDEX ix_produto_ean_produto ON kapro_ven.produto_ean (sequencial_produto);

-- Parâmetros da produção de um produto numa empresa.
CREATE TABLE kapro_pcp.parametros_produto (
    codigo_empresa                numeric(6) NOT NULL
                                  REFERENCES kapro_fis.empresa (codigo_empresa),
    sequencial_produto            numeric(12) NOT NULL
                                  REFERENCES kapro_ven.produto (sequencial_produto),
    -- 1 = com peças > 1, uma etiqueta por peça (retorno de matéria-prima)
    retorno_mp_etiqueta_por_peca  numeric(1) DEFAULT 0,
    CONSTRAINT pk_parametros_produto PRIMARY KEY (codigo_empresa, sequencial_produto)
);

-- Bloqueio de materiais: o registro mais recente (maior id) de um material
-- decide; 'B' bloqueado, 'D' desbloqueado. Material sem registro: livre.
CREATE TABLE kapro_mat.historico_bloqueio_material (
    id_historico_bloqueio_material  numeric(12) PRIMARY KEY,
    codigo_material                 numeric(12) NOT NULL
                                    REFERENCES kapro_mat.material (codigo_material),
    tipo                            varchar(1) NOT NULL
                                    CONSTRAINT ck_historico_bloqueio_tipo CHECK (tipo IN ('B','D')),
    data                            timestamp(0) without time zone NOT NULL DEFAULT kapro.data_hora_servidor(),
    usuario                         varchar(128) NOT NULL DEFAULT session_user,
    motivo                          varchar(400)
);
CREATE INDEX ix_historico_bloqueio_material
    ON kapro_mat.historico_bloqueio_material (codigo_material, id_historico_bloqueio_material DESC);

------------------------------------------------------------------------------
-- Clientes, contratos, ordens de venda e destinos de abate
------------------------------------------------------------------------------
CREATE TABLE kapro_fin.cliente (
    codigo_cliente  numeric(12) PRIMARY KEY,
    razao_social    varchar(150) NOT NULL
);

CREATE TABLE kapro_pcp.contrato (
    id_contrato     numeric(12) PRIMARY KEY,
    descricao       varchar(150),
    codigo_cliente  numeric(12) REFERENCES kapro_fin.cliente (codigo_cliente)
);

-- Destino do abate (mercado). O destino doméstico padrão é o de
-- MERCADO_INTERNO = 1 e TIPO_DESTINO = 'D': vale para ordens sem ordem de
-- venda ou cuja ordem de venda não tem destino.
CREATE TABLE kapro_pec.destino_abate (
    id_destino_abate          numeric(12) PRIMARY KEY,
    descricao                 varchar(100) NOT NULL,
    mercado_interno           numeric(1) NOT NULL DEFAULT 0,
    tipo_destino              varchar(1),
    exige_etiqueta_interna    numeric(1) DEFAULT 0,
    utiliza_controle_peca     numeric(1) DEFAULT 0,   -- rastreabilidade de peças
    data_producao_data_abate  numeric(1) DEFAULT 0,   -- data de produção = data de abate
    lote_abate_testeira       numeric(1) DEFAULT 0    -- exige lotes de abate na etiqueta
);

CREATE TABLE kapro_ven.ordem_venda (
    id_ordem_venda    numeric(12) PRIMARY KEY,
    codigo_empresa    numeric(6) REFERENCES kapro_fis.empresa (codigo_empresa),
    codigo_cliente    numeric(12) REFERENCES kapro_fin.cliente (codigo_cliente),
    id_destino_abate  numeric(12) REFERENCES kapro_pec.destino_abate (id_destino_abate),
    descricao         varchar(150)
);

ALTER TABLE kapro_pcp.item_tabela_pcp
    ADD COLUMN imprime_validade numeric(1);   -- nulo = imprime

------------------------------------------------------------------------------
-- Lotes de produção (parâmetros de lote) e seus usuários
------------------------------------------------------------------------------

-- Um lote de produção: número, operação ('PR' produção, 'RP' reprocesso,
-- 'RC' reclassificação), origem das etiquetas e as validações que liga.
CREATE TABLE kapro_pcp.parametro_lote (
    id_parametro_lote      numeric(12) PRIMARY KEY,
    codigo_empresa         numeric(6) NOT NULL
                           REFERENCES kapro_fis.empresa (codigo_empresa),
    numero_lote            numeric(12) NOT NULL,
    descricao              varchar(150),
    operacao               varchar(2) NOT NULL,
    origem                 varchar(1) NOT NULL,
    valida_peso            numeric(1) DEFAULT 0,   -- 1 = faixa de peso do produto vale
    amostra                numeric(1) DEFAULT 0,
    valida_qtde_peca       numeric(1) DEFAULT 0,   -- 1 = limites de peças valem
    sobra_producao         numeric(1) DEFAULT 0,   -- lote de sobra de produção
    retorno_materia_prima  numeric(1) DEFAULT 0,
    CONSTRAINT uk_parametro_lote_numero UNIQUE (codigo_empresa, numero_lote)
);

-- Usuários que podem produzir no lote. USUARIO é o login exatamente como o
-- servidor o informa; a estação compara por igualdade.
CREATE TABLE kapro_pcp.parametro_lote_usuario (
    id_parametro_lote  numeric(12) NOT NULL
                       REFERENCES kapro_pcp.parametro_lote (id_parametro_lote) ON DELETE CASCADE,
    usuario            varchar(128) NOT NULL,
    CONSTRAINT pk_parametro_lote_usuario PRIMARY KEY (id_parametro_lote, usuario)
);
CREATE INDEX ix_parametro_lote_usuario_usuario ON kapro_pcp.parametro_lote_usuario (usuario);

ALTER TABLE kapro_pcp.item_tabela_pcp
    ADD CONSTRAINT fk_item_tabela_pcp_parametro_lote
        FOREIGN KEY (id_parametro_lote) REFERENCES kapro_pcp.parametro_lote (id_parametro_lote);

------------------------------------------------------------------------------
-- Lotes de abate: os que alimentaram cada ordem e as peças de cada caixa
------------------------------------------------------------------------------

-- Lote de abate. SEQUENCIA é o número que o operador digita na estação.
CREATE TABLE IF NOT EXISTS kapro_pec.lote_abate (
    id_lote_abate   numeric(12) PRIMARY KEY,
    codigo_empresa  numeric(6) REFERENCES kapro_fis.empresa (codigo_empresa),
    numero_lote     numeric(12) NOT NULL,
    sequencia       numeric(12) NOT NULL,
    data_abate      timestamp(0) without time zone
);
CREATE INDEX IF NOT EXISTS ix_lote_abate_sequencia ON kapro_pec.lote_abate (sequencia);

-- Ordem de produção de matéria-prima de uma ordem (tabela_pcp) e os lotes de
-- abate que a alimentaram.
CREATE TABLE kapro_pcp.ordem_producao (
    id_ordem_producao  numeric(12) PRIMARY KEY,
    id_tabela_pcp      numeric(12) NOT NULL
                       REFERENCES kapro_pcp.tabela_pcp (id_tabela_pcp),
    descricao          varchar(150)
);
CREATE INDEX ix_ordem_producao_tabela_pcp ON kapro_pcp.ordem_producao (id_tabela_pcp);

CREATE TABLE kapro_pcp.ordem_producao_lote (
    id_ordem_producao_lote  numeric(12) PRIMARY KEY,
    id_ordem_producao       numeric(12) NOT NULL
                            REFERENCES kapro_pcp.ordem_producao (id_ordem_producao) ON DELETE CASCADE,
    id_lote_abate           numeric(12) NOT NULL
                            REFERENCES kapro_pec.lote_abate (id_lote_abate)
);
CREATE INDEX ix_ordem_producao_lote_ordem ON kapro_pcp.ordem_producao_lote (id_ordem_producao);

-- Peças de cada lote de abate numa caixa (uma linha por caixa e lote).
CREATE TABLE IF NOT EXISTS kapro_pcp.lote_entrada_lote_abate (
    id_lote_entrada_lote_abate  numeric(12) PRIMARY KEY,     -- de sq_lote_entrada_lote_abate
    id_lote_entrada             numeric(12) NOT NULL
                                REFERENCES kapro_pcp.lote_entrada (id_lote_entrada) ON DELETE CASCADE,
    id_lote_abate               numeric(12) NOT NULL
                                REFERENCES kapro_pec.lote_abate (id_lote_abate),
    quantidade_peca             numeric(8) NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_lote_entrada_lote_abate_lote
    ON kapro_pcp.lote_entrada_lote_abate (id_lote_entrada);

------------------------------------------------------------------------------
-- Resumo da produção por item de ordem
------------------------------------------------------------------------------

-- Quantas etiquetas cada item tem e quanto pesam, mantido pelos gatilhos de
-- KAPRO_PCP.LOTE_ENTRADA na mesma transação das etiquetas (rotinas em
-- 86_routines_kapro_pcp_ordens.sql). A lista de produtos do processo lê
-- daqui em vez de somar as etiquetas a cada atualização. Item sem etiqueta:
-- sem linha. A estação só lê.
CREATE TABLE kapro_pcp.resumo_producao_item (
    id_item_tabela_pcp  numeric(12) PRIMARY KEY
                        REFERENCES kapro_pcp.item_tabela_pcp (id_item_tabela_pcp) ON DELETE CASCADE,
    caixas              bigint NOT NULL DEFAULT 0,     -- etiquetas do item
    peso                numeric NOT NULL DEFAULT 0     -- soma dos pesos (nulos contam 0)
);
