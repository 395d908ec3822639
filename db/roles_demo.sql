-- Logins da planta de demonstração e dos testes (senha "kapro", conhecida de
-- todos): só para o cluster da demonstração, depois de roles.sql. Nunca numa
-- planta.
-- Pode ser executado quantas vezes for preciso: cria o que falta e reaplica
-- senhas e vínculos.
--
-- kapro_demonstracao: papel sem login que marca os logins de demonstração.
--   Não dá direito nenhum (os logins são NOINHERIT); o kapro-admin se recusa a
--   transformar um login marcado em operador de um banco.
-- Onde os logins de demonstração entram: um login só se conecta a um banco em
-- que tem CONNECT. Os bancos da demonstração e dos testes mantêm o CONNECT que
-- o PostgreSQL dá a PUBLIC; o banco de uma planta (db/load.sh --schema-only)
-- o retira de PUBLIC e o dá só aos operadores que o kapro-admin cadastra, de
-- modo que um login de demonstração é recusado ali.

-- Só mexe em papéis seus: um papel já existente com o nome de um login de
-- demonstração que não seja membro direto de kapro_demonstracao (um usuário
-- de uma planta, por exemplo) faz o script parar antes de mudar qualquer coisa,
-- sem trocar a senha dele.

\set ON_ERROR_STOP 1

DO $$
DECLARE
    v_alheios text;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kapro_user') THEN
        RAISE EXCEPTION 'Execute db/roles.sql antes de db/roles_demo.sql';
    END IF;
    SELECT string_agg(r.rolname, ', ' ORDER BY r.rolname) INTO v_alheios
      FROM pg_roles r
     WHERE r.rolname IN ('OPERADOR', 'SUPERVISOR', 'SEMDIREITO', 'SEMESTORNO', 'SEMACESSO')
       AND NOT EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
                        WHERE m.member = r.oid AND g.rolname = 'kapro_demonstracao');
    IF v_alheios IS NOT NULL THEN
        RAISE EXCEPTION 'Já existem neste cluster papéis com nomes de logins de demonstração que não são de demonstração: %. Nada foi alterado.', v_alheios
            USING HINT = 'Os logins de demonstração (senha kapro) são só para o cluster da demonstração e dos testes, nunca para o de uma planta.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kapro_demonstracao') THEN
        CREATE ROLE kapro_demonstracao NOLOGIN;
    END IF;
END
$$;
ALTER ROLE kapro_demonstracao NOLOGIN NOINHERIT NOCREATEDB NOCREATEROLE NOSUPERUSER;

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
        IF NOT pg_has_role(v_login, 'kapro_demonstracao', 'MEMBER') THEN
            EXECUTE format('GRANT kapro_demonstracao TO %I', v_login);
        END IF;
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
