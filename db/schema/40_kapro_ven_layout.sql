-- Layouts de etiqueta e embalagens.

CREATE TABLE kapro_ven.layout_exp (
    id_layout_exp            numeric(12) PRIMARY KEY,
    descricao                varchar(100) NOT NULL,
    sql                      text,            -- consulta de dados do layout (parâmetros nomeados)
    ativo                    numeric(1) NOT NULL DEFAULT 1,
    novo_layout              numeric(1),      -- 1 = layout por modelo ZPL
    layout_etiqueta          text,            -- modelo 203 dpi
    layout_etiqueta_300dpi   text,
    layout_etiqueta_600dpi   text,
    prefixo                  varchar(20),
    extensao                 varchar(10),
    tipo                     varchar(10),
    id_idioma                numeric(12),
    data_utilizacao          timestamp(0) without time zone   -- último uso (pkg_layout_exp__setar_data_utilizacao)
);

CREATE TABLE kapro_ven.embalagem (
    id_embalagem               numeric(12) PRIMARY KEY,
    descricao                  varchar(100) NOT NULL,
    utiliza_embalagem_plastica numeric(1),
    peso_embalagem_plastica    numeric(12,3),   -- kg
    peso                       numeric(12,3)    -- kg, peso da embalagem externa (caixa)
);

-- Layout clássico: registros (linhas de saída) em ORDEM, cada um com seus
-- campos em ORDEM. FIXO = 1 faz o registro de largura fixa.
CREATE TABLE kapro_ven.layout_exp_registro (
    id_layout_exp_registro   numeric(12) PRIMARY KEY,
    id_layout_exp            numeric(12) NOT NULL
                             REFERENCES kapro_ven.layout_exp (id_layout_exp),
    ordem                    numeric(6) NOT NULL,
    fixo                     numeric(1) NOT NULL DEFAULT 0
);
CREATE INDEX ix_layout_exp_registro_layout ON kapro_ven.layout_exp_registro (id_layout_exp, ordem);

-- Campo de um registro: TIPO 'V' valor de uma coluna do SQL do layout,
-- 'U' coluna com texto UTF-16 em dígitos hexadecimais (envio direto à
-- porta), outro = texto constante. CONTEUDO é a constante ou o nome da
-- coluna (como o banco o informa: maiúsculas quando sem aspas). FORMATO é a
-- máscara de número ou data; TAMANHO a largura; ELIMINA_ESPACO_VAZIO = 1
-- apara o valor em vez de completá-lo com brancos.
CREATE TABLE kapro_ven.layout_exp_campo (
    id_layout_exp_campo      numeric(12) PRIMARY KEY,
    id_layout_exp_registro   numeric(12) NOT NULL
                             REFERENCES kapro_ven.layout_exp_registro (id_layout_exp_registro),
    ordem                    numeric(6) NOT NULL,
    nome                     varchar(100),
    tipo                     varchar(1),
    formato                  varchar(100),
    tamanho                  numeric(6),
    conteudo                 varchar(4000),
    elimina_espaco_vazio     numeric(1) NOT NULL DEFAULT 0
);
CREATE INDEX ix_layout_exp_campo_registro ON kapro_ven.layout_exp_campo (id_layout_exp_registro, ordem);
