-- Papéis do cluster para a estação de etiquetas de produção.
-- Pode ser executado quantas vezes for preciso no mesmo cluster: cria o que
-- falta e reaplica senhas e vínculos, de modo que o resultado final é sempre
-- o mesmo. Deve ser executado por um superusuário (ou papel com CREATEROLE).
--
-- kapro_user: papel sem login, dono de nada; recebe nos bancos (arquivo
--   schema/90_grants.sql) todos os direitos de que a estação precisa.
-- Operadores: logins em MAIÚSCULAS, NOINHERIT. Só alcançam os dados depois de
--   "SET ROLE kapro_user", que é como a estação habilita o seu papel; um
--   login aberto por outro programa não enxerga as tabelas da produção.

\set ON_ERROR_STOP 1

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kapro_user') THEN
        CREATE ROLE kapro_user NOLOGIN;
    END IF;
END
$$;
-- Reaplicado sempre: o papel da estação nunca deve permitir login direto.
ALTER ROLE kapro_user NOLOGIN NOINHERIT NOCREATEDB NOCREATEROLE NOSUPERUSER;

DO $$
DECLARE
    v_login text;
BEGIN
    FOREACH v_login IN ARRAY ARRAY['OPERADOR', 'SUPERVISOR', 'SEMDIREITO', 'SEMESTORNO', 'SEMACESSO'] LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = v_login) THEN
            EXECUTE format('CREATE ROLE %I LOGIN NOINHERIT PASSWORD %L', v_login, 'kapro');
        END IF;
        -- Senha e atributos reaplicados a cada execução.
        EXECUTE format('ALTER ROLE %I LOGIN NOINHERIT NOSUPERUSER NOCREATEDB NOCREATEROLE PASSWORD %L',
                       v_login, 'kapro');
    END LOOP;
END
$$;

-- Vínculos: operadores da produção são membros de kapro_user; SEMACESSO
-- existe justamente para provar que um login sem o vínculo não chega aos dados.
-- SEMDIREITO (funcionário sem direito de etiqueta) e SEMESTORNO (sem
-- permissão de estorno) chegam aos dados; o que lhes falta está na planta.
DO $$
DECLARE
    v_login text;
BEGIN
    FOREACH v_login IN ARRAY ARRAY['OPERADOR', 'SUPERVISOR', 'SEMDIREITO', 'SEMESTORNO'] LOOP
        IF NOT pg_has_role(v_login, 'kapro_user', 'MEMBER') THEN
            EXECUTE format('GRANT kapro_user TO %I', v_login);
        END IF;
    END LOOP;
    IF pg_has_role('SEMACESSO', 'kapro_user', 'MEMBER') THEN
        REVOKE kapro_user FROM "SEMACESSO";
    END IF;
END
$$;
