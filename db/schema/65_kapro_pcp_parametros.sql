-- Parâmetros da produção por empresa e o acesso dos usuários às linhas:
-- linhas de cada usuário, processos (etapas) das linhas e seus terminais,
-- locais de produção, permissão de estorno e formato do número da caixa.

------------------------------------------------------------------------------
-- Parâmetros da produção (um registro por empresa)
------------------------------------------------------------------------------
CREATE TABLE kapro_pcp.parametros (
    id_parametros                   numeric(12) PRIMARY KEY,
    codigo_empresa                  numeric(6) NOT NULL
                                    REFERENCES kapro_fis.empresa (codigo_empresa)
                                    CONSTRAINT uk_parametros_empresa UNIQUE,
    -- Tipos de movimentação das etiquetas. Sem PRODUCAO a estação não abre.
    producao                        numeric(6)
                                    REFERENCES kapro_mat.tipo_movimentacao (codigo_tipo_movimentacao),
    reprocessamento                 numeric(6)
                                    REFERENCES kapro_mat.tipo_movimentacao (codigo_tipo_movimentacao),
    reclassificacao                 numeric(6)
                                    REFERENCES kapro_mat.tipo_movimentacao (codigo_tipo_movimentacao),
    miudos                          numeric(6),      -- tipo de movimentação dos miúdos (lido, sem uso na estação)
    desossa                         numeric(6),      -- tipo de movimentação da desossa (lido, sem uso na estação)
    tipo_mov_industrializado        numeric(6),      -- idem, industrializados
    -- Início do dia de produção: antes dessa hora a etiqueta é do dia anterior.
    hora_inicio_dia                 time(0) without time zone,
    atualiza_tara_embalagem         numeric(1) DEFAULT 0,
    informar_layout_reprocesso      numeric(1) DEFAULT 0,
    impressao_automatica_producao   numeric(1) DEFAULT 0,   -- linhas D e E
    impressao_automatica_miudos     numeric(1) DEFAULT 0,   -- linhas M e I
    impressao_automatica_tendal     numeric(1) DEFAULT 0,   -- linha T
    sql_carne_com_osso              text,            -- substitui a consulta do número da etiqueta de carne com osso
    utiliza_estocagem_producao      numeric(1) DEFAULT 0,   -- prateleiras, linhas D e E
    utiliza_estocagem_miudos        numeric(1) DEFAULT 0,   -- prateleiras, linha M
    tara_carretilha                 numeric(12,3),   -- kg
    tara_gancheira                  numeric(12,3),   -- kg
    desmontar_pallet_ler_etq_exp    numeric(1) DEFAULT 0,
    imprime_lote_abate_testeira     numeric(1) DEFAULT 0,
    utiliza_controle_paradas        numeric(1) DEFAULT 0,
    tempo_ocioso_ctrl_paradas       numeric(6),      -- minutos; nulo ou <= 0 = 30 s
    -- Motivo gravado no estorno da última etiqueta; sem ele esse estorno é recusado.
    id_motivo_estorno               numeric(6)
                                    REFERENCES kapro_pcp.motivo_estorno_producao (id_motivo_estorno),
    limite_tempo_estorno_etiqueta   numeric(6),      -- segundos; nulo = 5
    utiliza_coleta_amostra_lote     numeric(1) DEFAULT 0,
    quantidade_segunda_via          numeric(4),      -- máximo de segundas vias por etiqueta
    confirmar_produto_saida_prod    numeric(1) DEFAULT 0,
    producao_por_local              numeric(1) DEFAULT 0,   -- 1 = produção por local (LOCAL_PRODUCAO)
    utiliza_controle_producao       numeric(1) DEFAULT 0,   -- 1 = só ordens iniciadas
    id_tabela_pcp                   numeric(12)      -- ordem oferecida para qualquer linha da empresa
                                    REFERENCES kapro_pcp.tabela_pcp (id_tabela_pcp),
    dias_limite_producao            numeric(5),      -- nulo ou 0 recusa a confirmação da pesagem
    layout_pallet_homogeneo         numeric(12)
                                    REFERENCES kapro_ven.layout_exp (id_layout_exp),
    quantidade_max_etiq_multipla    numeric(6)       -- nulo ou 0 = sem limite
);

------------------------------------------------------------------------------
-- Acesso dos usuários às linhas
------------------------------------------------------------------------------

-- Linhas em que cada login pode trabalhar. USUARIO é o login exatamente
-- como o servidor o informa (maiúsculas).
CREATE TABLE kapro_pcp.usuario_linha_producao (
    id_linha_producao  numeric(12) NOT NULL
                       REFERENCES kapro_pcp.linha_producao (id_linha_producao)
                       ON DELETE CASCADE,
    usuario            varchar(128) NOT NULL,
    CONSTRAINT pk_usuario_linha_producao PRIMARY KEY (id_linha_producao, usuario)
);
CREATE INDEX ix_usuario_linha_producao_usuario ON kapro_pcp.usuario_linha_producao (usuario);

------------------------------------------------------------------------------
-- Processos (etapas de produção) e terminais
------------------------------------------------------------------------------
CREATE TABLE kapro_pcp.processo (
    id_processo  numeric(12) PRIMARY KEY,
    descricao    varchar(100) NOT NULL
);

-- Etapas de uma linha com etapas de produção (LINHA_PRODUCAO.POSSUI_ETAPAS_PRODUCAO = 1).
-- Pesagem 'A' automática, 'M' manual; a estação oferece as etapas de saída manual.
CREATE TABLE kapro_pcp.linha_producao_processo (
    id_linha_producao_processo  numeric(12) PRIMARY KEY,
    id_linha_producao           numeric(12) NOT NULL
                                REFERENCES kapro_pcp.linha_producao (id_linha_producao),
    id_processo                 numeric(12) NOT NULL
                                REFERENCES kapro_pcp.processo (id_processo),
    sequencia                   numeric(4) NOT NULL,
    pesagem_entrada             varchar(1) NOT NULL DEFAULT 'M'
                                CONSTRAINT ck_linha_producao_processo_entrada CHECK (pesagem_entrada IN ('A','M')),
    pesagem_saida               varchar(1) NOT NULL DEFAULT 'M'
                                CONSTRAINT ck_linha_producao_processo_saida CHECK (pesagem_saida IN ('A','M')),
    agrupar                     varchar(10),     -- vai para LOTE_ENTRADA.AGRUPARPROCESSO
    imprimir_etiqueta           numeric(1) DEFAULT 1,
    codigo_almoxarifado         numeric(6),
    -- A estação localiza a etapa pelo par linha + processo.
    CONSTRAINT uk_linha_producao_processo UNIQUE (id_linha_producao, id_processo)
);

-- Estações (PARAMETRO_BALANCA) que pesam uma etapa: 'E' entrada, 'S' saída.
CREATE TABLE kapro_pcp.linha_producao_proc_terminal (
    id_linha_producao_proc_term  numeric(12) PRIMARY KEY,
    id_linha_producao_processo   numeric(12) NOT NULL
                                 REFERENCES kapro_pcp.linha_producao_processo (id_linha_producao_processo),
    id_parametro_balanca         numeric(12) NOT NULL
                                 REFERENCES kapro_pcp.parametro_balanca (id_parametro_balanca),
    tipo                         varchar(1) NOT NULL
                                 CONSTRAINT ck_linha_producao_proc_terminal_tipo CHECK (tipo IN ('E','S'))
);
CREATE INDEX ix_linha_producao_proc_terminal_estacao
    ON kapro_pcp.linha_producao_proc_terminal (id_parametro_balanca, tipo);

-- Produtos de que o terminal cuida (filtro "Minha Estação" da lista de produtos).
CREATE TABLE kapro_pcp.linha_proc_terminal_produto (
    id_linha_proc_terminal_produto  numeric(12) PRIMARY KEY,
    id_linha_producao_proc_term     numeric(12) NOT NULL
                                    REFERENCES kapro_pcp.linha_producao_proc_terminal (id_linha_producao_proc_term)
                                    ON DELETE CASCADE,
    sequencial_produto              numeric(12) NOT NULL
                                    REFERENCES kapro_ven.produto (sequencial_produto),
    CONSTRAINT uk_linha_proc_terminal_produto UNIQUE (id_linha_producao_proc_term, sequencial_produto)
);

------------------------------------------------------------------------------
-- Locais de produção (empresas com PARAMETROS.PRODUCAO_POR_LOCAL = 1)
------------------------------------------------------------------------------
CREATE TABLE kapro_pcp.local_producao (
    id_local_producao  numeric(12) PRIMARY KEY,
    id_parametros      numeric(12) NOT NULL
                       REFERENCES kapro_pcp.parametros (id_parametros),
    descricao          varchar(100) NOT NULL,
    CONSTRAINT uk_local_producao_parametros UNIQUE (id_local_producao, id_parametros)
);

-- Locais de cada usuário; o local tem de ser da mesma empresa (parâmetros)
-- do vínculo.
CREATE TABLE kapro_pcp.local_producao_usuario (
    id_local_producao  numeric(12) NOT NULL,
    id_parametros      numeric(12) NOT NULL,
    usuario            varchar(128) NOT NULL,
    CONSTRAINT pk_local_producao_usuario PRIMARY KEY (id_local_producao, usuario),
    CONSTRAINT fk_local_producao_usuario_local FOREIGN KEY (id_local_producao, id_parametros)
        REFERENCES kapro_pcp.local_producao (id_local_producao, id_parametros) ON DELETE CASCADE
);
CREATE INDEX ix_local_producao_usuario_parametros
    ON kapro_pcp.local_producao_usuario (id_parametros);

------------------------------------------------------------------------------
-- Permissão de estorno e número da caixa
------------------------------------------------------------------------------

-- Estorno de etiquetas por usuário e empresa: 'T' qualquer etiqueta,
-- 'U' só a última. FORMA_LEITURA: 'L' leitor, 'M' digitada, outro valor
-- (ex.: 'A') as duas; vazia = permissão não configurada. Usuário sem
-- registro não estorna.
CREATE TABLE kapro_pcp.parametro_usuario_estorno (
    id_parametro_usuario_estorno  numeric(12) PRIMARY KEY,
    codigo_empresa                numeric(6) NOT NULL
                                  REFERENCES kapro_fis.empresa (codigo_empresa),
    usuario                       varchar(128) NOT NULL,
    tipo_permissao_estorno        varchar(1) NOT NULL
                                  CONSTRAINT ck_parametro_usuario_estorno_tipo CHECK (tipo_permissao_estorno IN ('T','U')),
    forma_leitura                 varchar(1)
);
-- A estação lê uma linha por usuário (sem distinguir maiúsculas) e empresa.
CREATE UNIQUE INDEX uk_parametro_usuario_estorno
    ON kapro_pcp.parametro_usuario_estorno (upper(usuario), codigo_empresa);

-- Formato do número da caixa por empresa. IMPRIME_EMPRESA = 1: o código de
-- fábrica da linha vai depois do número (a linha precisa tê-lo).
CREATE TABLE kapro_pcp.parametro_numero_etiqueta (
    codigo_empresa        numeric(6) PRIMARY KEY
                          REFERENCES kapro_fis.empresa (codigo_empresa),
    formato_numero_caixa  varchar(30),     -- máscara numérica; vazia = padrão da estação
    imprime_empresa       numeric(1) NOT NULL DEFAULT 0
);
