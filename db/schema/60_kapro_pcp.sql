-- Produção: linhas, turnos, ordens, etiquetas (LOTE_ENTRADA), pallets,
-- conta corrente de lotes e parâmetros das balanças das estações.

-- Sequências que a estação consome diretamente (uma chamada, um número).
CREATE SEQUENCE kapro_pcp.sq_numero_caixa;
CREATE SEQUENCE kapro_pcp.sq_lote_entrada;
CREATE SEQUENCE kapro_pcp.sq_lote_entrada_lote_abate;
CREATE SEQUENCE kapro_pcp.sq_producao_automatica;
CREATE SEQUENCE kapro_pcp.sq_pallet;
CREATE SEQUENCE kapro_pcp.sq_arquivos_grf_impressao;
CREATE SEQUENCE kapro_pcp.sq_controle_parada_producao;

------------------------------------------------------------------------------
-- Linhas de produção
------------------------------------------------------------------------------
CREATE TABLE kapro_pcp.linha_producao (
    id_linha_producao               numeric(12) PRIMARY KEY,
    codigo_empresa                  numeric(6) NOT NULL
                                    REFERENCES kapro_fis.empresa (codigo_empresa),
    descricao                       varchar(100) NOT NULL,
    -- D desossa, E embutidos, M miúdos, I industrializados, T carne com osso
    tipo_processo                   varchar(1) NOT NULL
                                    CONSTRAINT ck_linha_producao_tipo CHECK (tipo_processo IN ('D','E','M','I','T')),
    ativa                           numeric(1) NOT NULL DEFAULT 1,
    codigo_almoxarifado_producao    numeric(6),
    codigo_fabrica                  varchar(10),     -- entra no número da caixa como "000"
    desativar_controle_pc_produz    numeric(1) DEFAULT 0,
    permite_selecionar_op           numeric(1) DEFAULT 0,
    lote_abate_etiqueta_op_destino  numeric(1) DEFAULT 0,
    informar_qtde_pecas             numeric(1) DEFAULT 0,
    possui_etapas_producao          numeric(1) DEFAULT 0,
    localiza_op_said_prod_codbarra  numeric(1) DEFAULT 0,
    identifica_produto_produzir     varchar(1),      -- 'B' = por código de barras
    permite_alt_dt_impres_sd_prd    numeric(1) DEFAULT 0,
    id_layout_etq_entrada_desossa   numeric(12),
    utiliza_esteira_automatizada    numeric(1) DEFAULT 0,
    obriga_ordem_recebimento_op     numeric(1) DEFAULT 0,
    utiliza_pre_etq_quantidade      numeric(1) DEFAULT 0,
    pre_etiqueta_saida_producao     numeric(1),
    fornecedor_esteira_automat      varchar(50),
    pre_etiqueta_idalfanumerico     numeric(1),
    pre_etiqueta_id_tabela_pcp      numeric(1)
);

-- Turnos de uma linha. Uma linha sem turnos não tem controle por turno.
-- hora_fim < hora_inicio: o turno passa da meia-noite; iguais: o dia todo.
CREATE TABLE kapro_pcp.turno_linha_producao (
    id_turno_linha_producao  numeric(12) PRIMARY KEY,
    id_linha_producao        numeric(12) NOT NULL
                             REFERENCES kapro_pcp.linha_producao (id_linha_producao),
    descricao                varchar(60) NOT NULL,
    hora_inicio              time(0) without time zone NOT NULL,
    hora_fim                 time(0) without time zone NOT NULL
);
CREATE INDEX ix_turno_linha_producao_linha ON kapro_pcp.turno_linha_producao (id_linha_producao);

-- Logins que trabalham num turno. Turno sem usuários: todos podem.
CREATE TABLE kapro_pcp.turno_linha_producao_usuario (
    id_turno_linha_producao  numeric(12) NOT NULL
                             REFERENCES kapro_pcp.turno_linha_producao (id_turno_linha_producao)
                             ON DELETE CASCADE,
    usuario                  varchar(128) NOT NULL,
    CONSTRAINT pk_turno_linha_producao_usuario PRIMARY KEY (id_turno_linha_producao, usuario)
);

------------------------------------------------------------------------------
-- Ordens de produção
------------------------------------------------------------------------------
CREATE TABLE kapro_pcp.tabela_pcp (
    id_tabela_pcp            numeric(12) PRIMARY KEY,
    codigo_empresa           numeric(6) NOT NULL
                             REFERENCES kapro_fis.empresa (codigo_empresa),
    id_linha_producao        numeric(12) NOT NULL
                             REFERENCES kapro_pcp.linha_producao (id_linha_producao),
    data_encerramento        timestamp(0) without time zone,   -- nula = aberta
    situacao                 varchar(1) NOT NULL DEFAULT 'A'
                             CONSTRAINT ck_tabela_pcp_situacao CHECK (situacao IN ('A','I')),
    prioridade               numeric(6),
    data_programacao         timestamp(0) without time zone,   -- nula = ordem genérica
    descricao                varchar(200),
    operacao                 varchar(2),                       -- 'P' produção
    id_contrato              numeric(12),
    origem                   varchar(1),
    lote_abate_etiqueta      numeric(1) DEFAULT 0,
    id_ordem_venda           numeric(12),
    -- Turno em que a ordem deve ser produzida (nulo = qualquer turno).
    id_turno_linha_producao  numeric(12)
                             REFERENCES kapro_pcp.turno_linha_producao (id_turno_linha_producao)
);
CREATE INDEX ix_tabela_pcp_linha ON kapro_pcp.tabela_pcp (id_linha_producao);

CREATE TABLE kapro_pcp.item_tabela_pcp (
    id_item_tabela_pcp              numeric(12) PRIMARY KEY,
    id_tabela_pcp                   numeric(12) NOT NULL
                                    REFERENCES kapro_pcp.tabela_pcp (id_tabela_pcp),
    sequencial_produto              numeric(12) NOT NULL
                                    REFERENCES kapro_ven.produto (sequencial_produto),
    -- 'A' aberto, 'P' pausado, 'C' concluído
    situacao                        varchar(1) NOT NULL DEFAULT 'A'
                                    CONSTRAINT ck_item_tabela_pcp_situacao CHECK (situacao IN ('A','P','C')),
    prioridade_producao             numeric(6),
    id_processo                     numeric(12),
    data_etiqueta                   timestamp(0) without time zone,
    data_abate                      timestamp(0) without time zone,
    imprimir_data_abate_reprocesso  numeric(1),
    quantidade_produzir             numeric(14,3),
    quantidade_produzida            numeric(14,3),
    tolerancia                      numeric(7,3),      -- %
    id_parametro_lote               numeric(12),
    id_layout_exp                   numeric(12) REFERENCES kapro_ven.layout_exp (id_layout_exp),
    id_layout_exp_secundario        numeric(12) REFERENCES kapro_ven.layout_exp (id_layout_exp),
    id_layout_exp_reprocesso        numeric(12) REFERENCES kapro_ven.layout_exp (id_layout_exp),
    id_layout_etiqueta_pallet       numeric(12) REFERENCES kapro_ven.layout_exp (id_layout_exp),
    id_idioma                       numeric(12),
    imprime_etiqueta_pallet         numeric(1) DEFAULT 0,
    quantidade_produzida_pallet     numeric(14,3),
    unidade_produzida_pallet        varchar(1),        -- 'C' caixas, outro = kg
    enderecar_automaticamente       numeric(1),
    id_endereco_almoxarifado        numeric(12)
                                    REFERENCES kapro_mat.endereco_almoxarifado (id_endereco_almoxarifado),
    pallet_distinto                 numeric(1) DEFAULT 0,
    tara_ordem_producao             numeric(12,3),
    tara_embalagem                  numeric(12,3),
    fator_rastreabilidade_desossa   numeric(12,4),
    codigo_empresa                  numeric(6) REFERENCES kapro_fis.empresa (codigo_empresa),
    id_ordem_venda                  numeric(12),
    sequencial_pedido               numeric(12),
    qtd_minima_pecas                numeric(8),
    qtd_maxima_pecas                numeric(8),
    limite_minimo_peso              numeric(12,3),
    limite_maximo_peso              numeric(12,3),
    tipo_unidade_medida             varchar(1),        -- 'U' unidades, 'P' peso
    dias_validade                   numeric(5),
    data_producao                   timestamp(0) without time zone,
    dias_congelamento               numeric(5),
    sexo                            varchar(1)
);
CREATE INDEX ix_item_tabela_pcp_ordem ON kapro_pcp.item_tabela_pcp (id_tabela_pcp);
CREATE INDEX ix_item_tabela_pcp_produto ON kapro_pcp.item_tabela_pcp (sequencial_produto);

-- Períodos de andamento da ordem: 'A' em andamento, 'S' em preparação
-- (setup; a linha já pode etiquetar), 'P' parada. DATA_FIM nula = período
-- corrente; há no máximo um período aberto por ordem.
CREATE TABLE kapro_pcp.historico_horas_tabela_pcp (
    id_historico_horas_tabela_pcp  bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    id_tabela_pcp                  numeric(12) NOT NULL
                                   REFERENCES kapro_pcp.tabela_pcp (id_tabela_pcp),
    situacao                       varchar(1) NOT NULL
                                   CONSTRAINT ck_historico_horas_situacao CHECK (situacao IN ('A','S','P')),
    data_inicio                    timestamp(0) without time zone NOT NULL DEFAULT kapro.data_hora_servidor(),
    data_fim                       timestamp(0) without time zone,
    usuario                        varchar(128) DEFAULT session_user,
    CONSTRAINT ck_historico_horas_periodo CHECK (data_fim IS NULL OR data_fim >= data_inicio)
);
CREATE INDEX ix_historico_horas_ordem
    ON kapro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, data_inicio);
CREATE UNIQUE INDEX uk_historico_horas_periodo_aberto
    ON kapro_pcp.historico_horas_tabela_pcp (id_tabela_pcp) WHERE data_fim IS NULL;

------------------------------------------------------------------------------
-- Estorno, pallets, etiquetas
------------------------------------------------------------------------------
CREATE TABLE kapro_pcp.motivo_estorno_producao (
    id_motivo_estorno  numeric(6) PRIMARY KEY,
    descricao          varchar(100) NOT NULL
);

-- Pallets: 'I' aberto, 'C' fechado, 'E' desistido (vazio, abandonado ao
-- reabrir o anterior).
CREATE TABLE kapro_pcp.pallet (
    id_pallet                 numeric(12) PRIMARY KEY,          -- de sq_pallet
    sequencial_produto        numeric(12)
                              REFERENCES kapro_ven.produto (sequencial_produto),
    data_abertura             timestamp(0) without time zone DEFAULT kapro.data_hora_servidor(),
    usuario_abertura          varchar(128),
    situacao                  varchar(1) NOT NULL DEFAULT 'I'
                              CONSTRAINT ck_pallet_situacao CHECK (situacao IN ('I','C','E')),
    codigo_almoxarifado       numeric(6),
    codigo_cliente            numeric(12),
    id_camara                 numeric(12),
    id_ordem_venda            numeric(12),
    desmontar_automatico      numeric(1),
    id_destino_abate          numeric(12),
    tipo                      varchar(1),
    tara_pallet               numeric(12,3),
    tara_rack                 numeric(12,3),
    tara_strech               numeric(12,3),
    tara_cantoneira           numeric(12,3),
    id_item_tabela_pcp        numeric(12)
                              REFERENCES kapro_pcp.item_tabela_pcp (id_item_tabela_pcp),
    origem                    varchar(1),                        -- 'P' estação de produção
    nome_terminal             varchar(100),
    -- Endereçamento (pkg_pallet__alocar_pallet)
    id_endereco_almoxarifado  numeric(12)
                              REFERENCES kapro_mat.endereco_almoxarifado (id_endereco_almoxarifado),
    data_alocacao             timestamp(0) without time zone,
    usuario_alocacao          varchar(128)
);
CREATE INDEX ix_pallet_item ON kapro_pcp.pallet (id_item_tabela_pcp, situacao);

-- Etiqueta de produção: uma caixa.
CREATE TABLE kapro_pcp.lote_entrada (
    id_lote_entrada            numeric(12) PRIMARY KEY,          -- de sq_lote_entrada
    numero_caixa               varchar(30),
    data_producao              timestamp(0) without time zone,
    sequencial_produto         numeric(12)
                               REFERENCES kapro_ven.produto (sequencial_produto),
    peso                       numeric(12,3),                    -- líquido, kg
    tipo_movimento             numeric(6),
    especie_movimento          varchar(10),
    id_parametro_lote          numeric(12),
    data_validade              timestamp(0) without time zone,
    quantidade                 numeric(8),                       -- peças
    tipo_embalagem             numeric(4),
    tara_total                 numeric(12,3),
    reimpressao                numeric(1),
    producao                   numeric(1),                       -- 1 = conta como produzida
    reprocessamento            numeric(1),
    tara_embalagem             numeric(12,3),
    tara_caixa                 numeric(12,3),
    id_tabela_pcp              numeric(12)
                               REFERENCES kapro_pcp.tabela_pcp (id_tabela_pcp),
    id_idioma                  numeric(12),
    id_item_tabela_pcp         numeric(12)
                               REFERENCES kapro_pcp.item_tabela_pcp (id_item_tabela_pcp),
    data_impressa              timestamp(0) without time zone,
    data_abate                 timestamp(0) without time zone,
    id_lote_anterior           numeric(12)
                               REFERENCES kapro_pcp.lote_entrada (id_lote_entrada),
    data_congelamento          timestamp(0) without time zone,
    sexo                       varchar(1),
    codigo_sif                 varchar(20),
    id_local_producao          numeric(12),
    id_linha_producao          numeric(12)
                               REFERENCES kapro_pcp.linha_producao (id_linha_producao),
    id_ordem_venda             numeric(12),
    sequencial_pedido          numeric(12),
    id_pallet                  numeric(12)
                               REFERENCES kapro_pcp.pallet (id_pallet),
    nome_terminal              varchar(100),
    peso_padrao_real           numeric(12,3),
    id_processo                numeric(12),
    agruparprocesso            varchar(10),
    utiliza_processo_producao  numeric(1),
    qtde_vara                  numeric(6),
    id_recipiente_industrial   numeric(12),
    tara_total_vara            numeric(12,3),
    peso_recipiente            numeric(12,3),
    id_recepcao_origem         numeric(12),
    id_rastreio_origem         numeric(12),
    -- Preenchidas pelo banco: a estação nunca as grava.
    data_etiqueta              timestamp(0) without time zone NOT NULL DEFAULT kapro.data_hora_servidor(),
    usuario_criacao            varchar(128) NOT NULL DEFAULT session_user,
    segunda_via                numeric(1) NOT NULL DEFAULT 0,
    cancelado                  numeric(1) NOT NULL DEFAULT 0,
    estorno                    numeric(1) NOT NULL DEFAULT 0,
    expedido                   numeric(1) NOT NULL DEFAULT 0,
    id_item_pedido_lote        numeric(12),
    id_item_lote_devolucao     numeric(12),
    id_item_recepcao_produto   numeric(12),
    codigo_almoxarifado        numeric(6),
    exclui_estoque             numeric(1),
    -- Estorno (pkg_lote_entrada__estorna_lote_entrada)
    id_motivo_estorno          numeric(6)
                               REFERENCES kapro_pcp.motivo_estorno_producao (id_motivo_estorno),
    usuario_estorno            varchar(128),
    data_estorno               timestamp(0) without time zone,
    id_pallet_estorno          numeric(12)      -- pallet em que a caixa estava ao ser estornada
);
CREATE INDEX ix_lote_entrada_numero_caixa ON kapro_pcp.lote_entrada (numero_caixa);
CREATE INDEX ix_lote_entrada_item ON kapro_pcp.lote_entrada (id_item_tabela_pcp);
CREATE INDEX ix_lote_entrada_ordem ON kapro_pcp.lote_entrada (id_tabela_pcp, nome_terminal);
CREATE INDEX ix_lote_entrada_pallet ON kapro_pcp.lote_entrada (id_pallet);

-- Processos de fabricação por que a caixa passou (pkg_lote_entrada__apagar_processos_fabricacao
-- os remove no estorno).
CREATE TABLE kapro_pcp.lote_entrada_processo (
    id_lote_entrada_processo  bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    id_lote_entrada           numeric(12) NOT NULL
                              REFERENCES kapro_pcp.lote_entrada (id_lote_entrada) ON DELETE CASCADE,
    id_processo               numeric(12) NOT NULL,
    id_linha_producao         numeric(12)
                              REFERENCES kapro_pcp.linha_producao (id_linha_producao),
    peso                      numeric(12,3),
    data_processo             timestamp(0) without time zone NOT NULL DEFAULT kapro.data_hora_servidor(),
    usuario                   varchar(128) NOT NULL DEFAULT session_user
);
CREATE INDEX ix_lote_entrada_processo_lote ON kapro_pcp.lote_entrada_processo (id_lote_entrada);

-- Etiquetas cuja impressão foi cancelada: a linha apagada de LOTE_ENTRADA,
-- inteira, com o motivo. Nenhuma etiqueta some sem deixar registro.
CREATE TABLE kapro_pcp.lote_entrada_cancelado (
    id_lote_entrada_cancelado  bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    id_lote_entrada            numeric(12) NOT NULL,
    numero_caixa               varchar(30),
    sequencial_produto         numeric(12),
    peso                       numeric(12,3),
    id_tabela_pcp              numeric(12),
    id_item_tabela_pcp         numeric(12),
    id_linha_producao          numeric(12),
    nome_terminal              varchar(100),
    data_etiqueta              timestamp(0) without time zone,
    usuario_criacao            varchar(128),
    motivo                     varchar(4000) NOT NULL,
    data_cancelamento          timestamp(0) without time zone NOT NULL DEFAULT kapro.data_hora_servidor(),
    usuario_cancelamento       varchar(128) NOT NULL DEFAULT session_user,
    registro                   jsonb NOT NULL          -- a linha completa como estava
);
CREATE INDEX ix_lote_entrada_cancelado_lote ON kapro_pcp.lote_entrada_cancelado (id_lote_entrada);

-- Conta corrente de lotes (pkg_conta_corrente_lote__incluir).
CREATE TABLE kapro_pcp.conta_corrente_lote (
    id_conta_corrente_lote    bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    id_lote_entrada           numeric(12) NOT NULL
                              REFERENCES kapro_pcp.lote_entrada (id_lote_entrada),
    id_lote_saida             numeric(12),
    id_item_pedido_lote       numeric(12),
    id_item_lote_devolucao    numeric(12),
    id_item_recepcao_produto  numeric(12),
    id_pallet                 numeric(12),
    sequencial_produto        numeric(12) NOT NULL
                              REFERENCES kapro_ven.produto (sequencial_produto),
    codigo_almoxarifado       numeric(6),
    numero_caixa              varchar(30),
    data_producao             timestamp(0) without time zone,
    peso                      numeric(12,3) NOT NULL,
    id_documento              numeric(12),        -- documento que originou o lançamento
    tipo_movimento            numeric(6),
    especie_movimento         varchar(10),
    observacao                varchar(4000),
    tipo_lancamento           varchar(1) NOT NULL  -- 'E' entrada, 'S' saída
                              CONSTRAINT ck_conta_corrente_lote_tipo CHECK (tipo_lancamento IN ('E','S')),
    estorno                   numeric(1) NOT NULL DEFAULT 0
                              CONSTRAINT ck_conta_corrente_lote_estorno CHECK (estorno IN (0,1)),
    data_criacao              timestamp(0) without time zone NOT NULL DEFAULT kapro.data_hora_servidor(),
    usuario_criacao           varchar(128) NOT NULL DEFAULT session_user
);
CREATE INDEX ix_conta_corrente_lote_lote
    ON kapro_pcp.conta_corrente_lote (id_lote_entrada, data_criacao);

------------------------------------------------------------------------------
-- Balanças e parâmetros de periféricos por estação
------------------------------------------------------------------------------
CREATE TABLE kapro_pcp.balanca (
    id_balanca                  numeric(12) PRIMARY KEY,
    nome_modelo_balanca         varchar(50) NOT NULL,   -- LIDER, TOLEDO, LIBRATEK, DIGITRON...
    rotina                      varchar(1) DEFAULT 'G', -- 'G' genérica
    forma_envio_peso            numeric(4),
    posicao_inicio_seq_pesagem  numeric(6),
    tamanho_seq_pesagem         numeric(6)
);

-- Uma linha por estação (nome da estação) e empresa.
CREATE TABLE kapro_pcp.parametro_balanca (
    id_parametro_balanca            numeric(12) PRIMARY KEY,
    estacao                         varchar(100) NOT NULL,
    codigo_empresa                  numeric(6) NOT NULL
                                    REFERENCES kapro_fis.empresa (codigo_empresa),
    nome_alias                      varchar(100),
    porta_impressora_1              varchar(200),
    porta_impressora_2              varchar(200),
    resolucao_impressora_zebra      varchar(1),      -- '1' 203, '2' 300, '3' 600 dpi
    balanca                         varchar(50),
    -- colunas de balança (o item da estação pode sobrepor cada uma)
    armazena_buffer                 numeric(1),
    bits_dados                      numeric(2),
    bits_parada                     numeric(3,1),
    bits_segundos                   numeric(7),
    caracter_estab                  varchar(10),
    caracter_zerada                 varchar(10),
    casas_decimais_arredonda_peso   numeric(2),
    controle_fluxo                  varchar(20),
    fim_string                      numeric(4),
    inicio_string                   numeric(4),
    intervalo_peso                  numeric,
    mascara_string_peso             varchar(100),
    numero_decimais                 numeric(2),
    paridade                        varchar(20),
    porta                           varchar(200),
    posicoes_estab                  numeric,
    posicoes_peso                   numeric,
    quantidade_verificacao_peso     numeric,
    sleep                           numeric,         -- ms
    tamanho_string                  numeric,
    utiliza_estabilizacao_balanca   numeric(1),
    variacao_verificacao_peso       numeric,
    -- leitor serial 1
    porta_leitor                    varchar(200),
    tipo_leitor                     varchar(1),      -- 'S' serial
    string_inicio_leitor            varchar(20),
    string_fim_leitor               varchar(20),
    bits_segundos_leitor            numeric(7),
    bits_dados_leitor               numeric(2),
    bits_parada_leitor              numeric(3,1),
    paridade_leitor                 varchar(20),
    controle_fluxo_leitor           varchar(20),
    enviar_feedback_leitor_serial   numeric(1),
    -- leitor serial 2
    ativa_leitor_2                  numeric(1),
    porta_leitor_2                  varchar(200),
    tipo_leitor_2                   varchar(1),
    string_inicio_leitor_2          varchar(20),
    string_fim_leitor_2             varchar(20),
    bits_segundos_leitor_2          numeric(7),
    bits_dados_leitor_2             numeric(2),
    bits_parada_leitor_2            numeric(3,1),
    paridade_leitor_2               varchar(20),
    controle_fluxo_leitor_2         varchar(20),
    env_feedback_leitor_serial_2    numeric(1),
    -- leitor de pH
    porta_leitor_ph                 varchar(200),
    tipo_leitor_ph                  varchar(1),
    bits_segundos_leitor_ph         numeric(7),
    bits_dados_leitor_ph            numeric(2),
    bits_parada_leitor_ph           numeric(3,1),
    paridade_leitor_ph              varchar(20),
    controle_fluxo_leitor_ph        varchar(20),
    utiliza_leitor_ph               numeric(1),
    string_inicio_leitor_ph         varchar(20),
    string_fim_leitor_ph            varchar(20),
    tamanho_medicao_ph              numeric,
    posicao_inicio_medicao_ph       numeric,
    numero_decimais_medicao_ph      numeric,
    usa_spool_impressao_etiqueta    numeric(1),
    terminal_sem_porta_serial       numeric,         -- diferente de 0 = estação sem balança serial
    utiliza_rfid                    numeric,
    -- equipamento de classificação
    equip_clas_confirmacao_auto     numeric(1),
    equip_clas_carc_ini_str         varchar(20),
    equip_clas_carc_fim_str         varchar(20),
    equip_clas_porta                varchar(200),
    equip_clas_bits_segundos        numeric(7),
    equip_clas_bits_dados           numeric(2),
    equip_clas_bits_parada          numeric(3,1),
    equip_clas_paridade             varchar(20),
    equip_clas_controle_fluxo       varchar(20),
    equip_clas_inicio_toucinho      numeric,
    equip_clas_tamanho_toucinho     numeric,
    equip_clas_inicio_lombo         numeric,
    equip_clas_tamanho_lombo        numeric,
    equip_clas_inicio_pcm           numeric,
    equip_clas_tamanho_pcm          numeric,
    terminal_dif                    numeric,
    trocar_prod_balanca_zerada      numeric,
    utiliza_estabilizacao_balancao  numeric,
    CONSTRAINT uk_parametro_balanca_estacao UNIQUE (estacao, codigo_empresa)
);

-- Balanças de uma estação; cada coluna de balança preenchida aqui vale no
-- lugar da coluna da estação.
CREATE TABLE kapro_pcp.parametro_balanca_item (
    id_parametro_balanca_item       numeric(12) PRIMARY KEY,
    id_parametro_balanca            numeric(12) NOT NULL
                                    REFERENCES kapro_pcp.parametro_balanca (id_parametro_balanca),
    id_balanca                      numeric(12)
                                    REFERENCES kapro_pcp.balanca (id_balanca),
    descricao_balanca               varchar(100),
    padrao                          numeric(1),      -- nulo conta como 1
    porta                           varchar(200),    -- "COM3", ou o dispositivo
    comunicacao                     varchar(1),      -- 'S' serial, 'I' TCP
    ip                              varchar(60),
    ip_porta                        numeric(5),
    detectar_porta_serial           numeric(1),
    comando_leitura_balanca         numeric(4),      -- código do caractere
    protocolo_captura_peso          numeric(2),      -- 1 = pergunta/resposta
    tamanho_buffer                  numeric,
    forma_envio_peso                numeric(4),
    posicao_inicio_seq_pesagem      numeric(6),
    tamanho_seq_pesagem             numeric(6),
    armazena_buffer                 numeric(1),
    bits_dados                      numeric(2),
    bits_parada                     numeric(3,1),
    bits_segundos                   numeric(7),
    caracter_estab                  varchar(10),
    caracter_zerada                 varchar(10),
    casas_decimais_arredonda_peso   numeric(2),
    controle_fluxo                  varchar(20),
    fim_string                      numeric(4),
    inicio_string                   numeric(4),
    intervalo_peso                  numeric,
    mascara_string_peso             varchar(100),
    numero_decimais                 numeric(2),
    paridade                        varchar(20),
    posicoes_estab                  numeric,
    posicoes_peso                   numeric,
    quantidade_verificacao_peso     numeric,
    sleep                           numeric,
    tamanho_string                  numeric,
    utiliza_estabilizacao_balanca   numeric(1),
    variacao_verificacao_peso       numeric
);
CREATE INDEX ix_parametro_balanca_item_estacao
    ON kapro_pcp.parametro_balanca_item (id_parametro_balanca);
