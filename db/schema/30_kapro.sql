-- Configuração geral e permissão de usuários por empresa.

-- Uma linha só: a estação lê "SELECT <coluna> FROM KAPRO.CONFIG_KAPRO" e usa
-- a primeira linha; uma segunda linha tornaria a escolha aleatória.
CREATE TABLE kapro.config_kapro (
    id_config_kapro                numeric(1) PRIMARY KEY DEFAULT 1
                                   CONSTRAINT ck_config_kapro_linha_unica CHECK (id_config_kapro = 1),
    arquivo_balanca                varchar(500),    -- arquivo de troca com a balança; vazio = não usa
    utiliza_rendimento             numeric(1),      -- 1 = controle de rendimento
    permite_data_abate_impres_etq  numeric(1),
    utiliza_wf_producao            numeric(1)       -- 0 = estorno efetivado na hora
);

-- Empresas em que cada login pode trabalhar (kapro.permissao_empresa).
-- USUARIO é o nome do login exatamente como o servidor o informa
-- (os logins da planta são em maiúsculas).
CREATE TABLE kapro.usuario_empresa (
    usuario         varchar(128) NOT NULL,
    codigo_empresa  numeric(6)   NOT NULL
                    REFERENCES kapro_fis.empresa (codigo_empresa),
    CONSTRAINT pk_usuario_empresa PRIMARY KEY (usuario, codigo_empresa)
);
