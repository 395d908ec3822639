-- Papéis e direitos: o operador só chega aos dados com SET ROLE kapro_user.
\ir apoio.psql

-- Atributos dos papéis e vínculos.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT * FROM (VALUES ('OPERADOR', true), ('SUPERVISOR', true), ('SEMDIREITO', true),
                                   ('SEMESTORNO', true), ('SEMACESSO', false)) AS c(nome, membro) LOOP
        ASSERT (SELECT rolcanlogin AND NOT rolinherit AND NOT rolsuper FROM pg_roles WHERE rolname = r.nome),
               format('%s deve ser login NOINHERIT', r.nome);
        ASSERT (SELECT rolpassword IS NOT NULL FROM pg_authid WHERE rolname = r.nome), format('%s sem senha', r.nome);
        ASSERT pg_has_role(r.nome, 'kapro_user', 'MEMBER') = r.membro, format('%s membro=%s', r.nome, r.membro);
    END LOOP;
    ASSERT (SELECT NOT rolcanlogin FROM pg_roles WHERE rolname = 'kapro_user');

    -- kapro_user não é dono de nada neste banco.
    ASSERT NOT EXISTS (SELECT 1 FROM pg_class WHERE relowner = 'kapro_user'::regrole);
    ASSERT NOT EXISTS (SELECT 1 FROM pg_proc WHERE proowner = 'kapro_user'::regrole);
    ASSERT NOT EXISTS (SELECT 1 FROM pg_namespace WHERE nspowner = 'kapro_user'::regrole);
END
$$;

-- Direitos de kapro_user em tudo o que os esquemas têm, menos as tabelas-base
-- por sessão e o registro de cancelamentos, que só se alcançam de um jeito.
DO $$
DECLARE
    r record;
    v_restritas text[] := ARRAY['kapro.clausula_in_dados', 'kapro.kapro_session_dados',
                                'kapro_fis.inconsistencia_contabilizacao_dados',
                                'kapro_fis.inconsistencia_contabil_pendente'];
BEGIN
    FOR r IN SELECT c.oid, n.nspname || '.' || c.relname AS nome, c.relkind
               FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
              WHERE n.nspname LIKE 'kapro%' AND c.relkind IN ('r', 'v', 'S') LOOP
        IF r.relkind = 'S' THEN
            ASSERT has_sequence_privilege('kapro_user', r.oid, 'USAGE') = (r.nome <> 'kapro.sq_sessao'), r.nome;
        ELSIF r.nome = ANY (v_restritas) THEN
            ASSERT NOT has_table_privilege('kapro_user', r.oid, 'SELECT, INSERT, UPDATE, DELETE'), r.nome;
        ELSIF r.nome IN ('kapro_pcp.lote_entrada_cancelado', 'kapro_pcp.resumo_producao_item', 'kapro_pcp.pre_etiqueta',
                         'kapro_pcp.saida_producao_processos', 'kapro_pcp.ficha_tecnica_item') THEN
            ASSERT has_table_privilege('kapro_user', r.oid, 'SELECT')
               AND NOT has_table_privilege('kapro_user', r.oid, 'INSERT, UPDATE, DELETE'), r.nome;
        ELSE
            ASSERT has_table_privilege('kapro_user', r.oid, 'SELECT')
               AND has_table_privilege('kapro_user', r.oid, 'INSERT')
               AND has_table_privilege('kapro_user', r.oid, 'UPDATE')
               AND has_table_privilege('kapro_user', r.oid, 'DELETE'), r.nome;
        END IF;
    END LOOP;

    FOR r IN SELECT p.oid, p.oid::regprocedure::text AS nome
               FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
              WHERE n.nspname LIKE 'kapro%' LOOP
        ASSERT has_function_privilege('kapro_user', r.oid, 'EXECUTE') = (r.nome NOT LIKE 'kapro.limpa_sessoes_encerradas%'
                                                                            AND r.nome NOT LIKE 'kapro_pcp.resumo_producao_item_soma%'
                                                                            AND r.nome NOT LIKE 'kapro.pkg_administracao\_\_%'),
               r.nome;
    END LOOP;
    ASSERT NOT has_function_privilege('SEMACESSO', 'kapro.sessao_chave_backend()', 'EXECUTE');
END
$$;

-- O operador antes e depois de habilitar o papel.
SET SESSION AUTHORIZATION "OPERADOR";
DO $$
BEGIN
    CALL teste.espera_recusa('SELECT * FROM kapro_pcp.lote_entrada', 'permission denied for schema kapro_pcp');
    CALL teste.espera_recusa('SELECT * FROM kapro.clausula_in', 'permission denied for schema kapro');
    CALL teste.espera_recusa('CALL kapro.set_nls_parameters()', 'permission denied for schema kapro');
    -- A conferência de senha roda antes do SET ROLE.
    ASSERT (SELECT count(*) FROM dual) = 1;
    ASSERT (SELECT USER_ID ID FROM ALL_USERS WHERE USERNAME = 'OPERADOR') IS NOT NULL;
END
$$;
SET ROLE kapro_user;
DO $$
BEGIN
    ASSERT (SELECT count(*) FROM kapro_pcp.tabela_pcp) = 11;
    ASSERT (SELECT razao_social FROM kapro_fis.empresa WHERE codigo_empresa = 1) IS NOT NULL;
    CALL kapro.set_nls_parameters();
    CALL kapro.pkg_kapro__set_empresa(1);
    ASSERT kapro.pkg_kapro__get_empresa() = 1;
    CALL teste.espera_recusa('SELECT * FROM kapro.clausula_in_dados', 'permission denied');
    CALL teste.espera_recusa('CALL kapro.limpa_sessoes_encerradas()', 'permission denied');
    CALL teste.espera_recusa('CREATE TABLE kapro.intrusa (x int)', 'permission denied');
END
$$;
RESET ROLE;
RESET SESSION AUTHORIZATION;

-- SEMACESSO não habilita o papel.
SET SESSION AUTHORIZATION "SEMACESSO";
DO $$
BEGIN
    CALL teste.espera_recusa('SET ROLE kapro_user', 'permission denied to set role');
    CALL teste.espera_recusa('SELECT * FROM kapro_rh.funcionario', 'permission denied');
END
$$;
RESET SESSION AUTHORIZATION;
