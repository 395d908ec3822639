-- DUAL, ALL_USERS e as sequências da produção.
\ir apoio.psql

DO $$
BEGIN
    ASSERT (SELECT count(*) FROM dual) = 1;
    ASSERT (SELECT dummy FROM dual) = 'X';
    -- Forma usada pela estação para expressões avulsas.
    ASSERT (SELECT kapro.pkg_kapro__get_empresa() EMPRESA FROM dual) IS NULL;
END
$$;

-- ALL_USERS: logins com o oid do papel; papéis sem login ficam fora.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT * FROM (VALUES ('OPERADOR', true), ('SUPERVISOR', true), ('SEMACESSO', true),
                                   ('kapro_user', false)) AS c(nome, listado) LOOP
        ASSERT EXISTS (SELECT 1 FROM all_users u WHERE u.username = r.nome) = r.listado,
               format('%s listado=%s', r.nome, r.listado);
    END LOOP;
    ASSERT (SELECT user_id FROM all_users WHERE username = 'OPERADOR')
           = (SELECT oid::bigint FROM pg_roles WHERE rolname = 'OPERADOR');
    ASSERT (SELECT USER_ID ID FROM ALL_USERS WHERE USERNAME = 'SUPERVISOR') IS NOT NULL;
END
$$;

-- Cada sequência entrega um número novo a cada chamada, também para o papel
-- da estação.
SET SESSION AUTHORIZATION "OPERADOR";
SET ROLE kapro_user;
DO $$
DECLARE
    v_seq text;
    v_1   bigint;
    v_2   bigint;
BEGIN
    FOREACH v_seq IN ARRAY ARRAY['kapro_pcp.sq_numero_caixa', 'kapro_pcp.sq_lote_entrada',
                                 'kapro_pcp.sq_lote_entrada_lote_abate', 'kapro_pcp.sq_producao_automatica',
                                 'kapro_pcp.sq_pallet', 'kapro_pcp.sq_arquivos_grf_impressao',
                                 'kapro_pcp.sq_controle_parada_producao'] LOOP
        EXECUTE format('SELECT nextval(%L) AS sequencial FROM dual', v_seq) INTO v_1;
        EXECUTE format('SELECT nextval(%L)', v_seq) INTO v_2;
        ASSERT v_1 >= 1 AND v_2 > v_1, format('%s: %s, %s', v_seq, v_1, v_2);
    END LOOP;
END
$$;
RESET ROLE;
RESET SESSION AUTHORIZATION;
