-- Esquemas da base da planta e os substitutos do dicionário de dados que as
-- consultas da estação usam (DUAL e ALL_USERS).

CREATE SCHEMA IF NOT EXISTS kapro;      -- objetos comuns
CREATE SCHEMA IF NOT EXISTS kapro_pcp;  -- planejamento e controle da produção
CREATE SCHEMA IF NOT EXISTS kapro_ven;  -- produtos, layouts, vendas
CREATE SCHEMA IF NOT EXISTS kapro_pec;  -- abate e desossa
CREATE SCHEMA IF NOT EXISTS kapro_rh;   -- funcionários
CREATE SCHEMA IF NOT EXISTS kapro_fis;  -- empresas
CREATE SCHEMA IF NOT EXISTS kapro_fin;  -- clientes
CREATE SCHEMA IF NOT EXISTS kapro_mat;  -- materiais, almoxarifados, movimentos

-- Tabela de uma linha: "SELECT <expressão> FROM DUAL".
CREATE OR REPLACE VIEW public.dual AS
SELECT 'X'::varchar(1) AS dummy;

-- Usuários do banco: os papéis que podem fazer login; o identificador é o oid
-- do papel, estável enquanto o papel existir.
CREATE OR REPLACE VIEW public.all_users AS
SELECT r.rolname::text    AS username,
       r.oid::bigint::numeric AS user_id
  FROM pg_catalog.pg_roles r
 WHERE r.rolcanlogin;
