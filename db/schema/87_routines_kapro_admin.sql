-- Administração da planta (kapro-admin): o login de um operador.
--
-- Cria o login (ou ajusta um que já existe), sempre NOINHERIT e membro de
-- kapro_user, e lhe dá CONNECT neste banco: os bancos de planta tiram o
-- CONNECT de PUBLIC (db/planta/10_conexao.sql). Roda com os direitos de quem
-- chama, que precisa de CREATEROLE (criar o login, dar kapro_user) e ser dono
-- deste banco ou superusuário (dar CONNECT).
--
-- A senha chega já cifrada pelo cliente (SCRAM-SHA-256, ou md5 se o servidor
-- ainda cifra assim): a senha em claro nunca sai da máquina de quem cadastra,
-- nem aparece num comando que o servidor registre. Texto que não seja uma
-- senha cifrada é recusado.
--
-- Nomes de login são os nomes de usuário da planta, em maiúsculas, e vão no
-- comando só como identificadores citados (format %I).
CREATE PROCEDURE kapro.pkg_administracao__cria_login_operador(p_login text, p_senha_cifrada text)
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_papel pg_roles%ROWTYPE;
BEGIN
    IF p_login IS NULL OR p_login !~ '^[A-Z][A-Z0-9_]{0,62}$' THEN
        RAISE EXCEPTION 'Login de operador inválido: "%". Use letras maiúsculas sem acento, algarismos e "_", começando por uma letra.',
                        coalesce(p_login, '');
    END IF;
    IF p_senha_cifrada IS NULL
       OR NOT (p_senha_cifrada ~ '^SCRAM-SHA-256\$' OR p_senha_cifrada ~ '^md5[0-9a-f]{32}$') THEN
        RAISE EXCEPTION 'A senha do operador % deve chegar cifrada.', p_login;
    END IF;
    IF p_login IN ('KAPRO_USER', 'KAPRO_DEMONSTRACAO') OR p_login LIKE 'PG\_%' THEN
        RAISE EXCEPTION 'O nome % é reservado e não pode ser de um operador.', p_login;
    END IF;

    SELECT * INTO v_papel FROM pg_roles WHERE rolname = p_login;
    IF FOUND THEN
        -- Um papel de administração nunca vira operador: o operador chega aos
        -- dados só pelo papel da estação.
        IF v_papel.rolsuper OR v_papel.rolcreaterole OR v_papel.rolcreatedb OR v_papel.rolreplication
           OR v_papel.rolbypassrls OR NOT v_papel.rolcanlogin THEN
            RAISE EXCEPTION 'O papel % já existe e não é um login de operador.', p_login;
        END IF;
        IF EXISTS (SELECT 1
                     FROM pg_auth_members m
                     JOIN pg_roles g ON g.oid = m.roleid
                    WHERE m.member = v_papel.oid
                      AND g.rolname = 'kapro_demonstracao') THEN
            RAISE EXCEPTION 'O login % é da demonstração e não pode ser operador de uma planta.', p_login;
        END IF;
        EXECUTE format('ALTER ROLE %I LOGIN NOINHERIT PASSWORD %L', p_login, p_senha_cifrada);
    ELSE
        EXECUTE format('CREATE ROLE %I LOGIN NOINHERIT NOSUPERUSER NOCREATEDB NOCREATEROLE PASSWORD %L',
                       p_login, p_senha_cifrada);
    END IF;

    IF NOT pg_has_role(p_login, 'kapro_user', 'MEMBER') THEN
        EXECUTE format('GRANT kapro_user TO %I', p_login);
    END IF;
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I', current_database(), p_login);
END
$$;
