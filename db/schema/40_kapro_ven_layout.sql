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
