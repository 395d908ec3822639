-- Funcionários e suas permissões na estação, pelo nome do login.

CREATE TABLE kapro_rh.funcionario (
    codigo_funcionario             numeric(12) PRIMARY KEY,
    nome                           varchar(150) NOT NULL,
    username                       varchar(128)     -- login no banco, em maiúsculas
                                   CONSTRAINT uk_funcionario_username UNIQUE,
    imprimir_etiqueta_desossa      numeric(1) NOT NULL DEFAULT 0,
    imprimir_etiqueta_miudos       numeric(1) NOT NULL DEFAULT 0,
    imprimir_etiqueta_tendal       numeric(1) NOT NULL DEFAULT 0,
    imprimir_etiqueta_embutidos    numeric(1) NOT NULL DEFAULT 0,
    imprimir_etiq_industrializado  numeric(1) NOT NULL DEFAULT 0,
    utiliza_peso_padrao            numeric(1) NOT NULL DEFAULT 0,
    permite_reimpressao_etiquetas  numeric(1) NOT NULL DEFAULT 0,
    permite_alterar_lote_imp_eqta  numeric(1) NOT NULL DEFAULT 0,
    solicita_senha_altera_lote     numeric(1) NOT NULL DEFAULT 0,
    permite_alterar_data_impressa  numeric(1) NOT NULL DEFAULT 0,
    permite_impressao_2_via        numeric(1) NOT NULL DEFAULT 0
);
