-- Linhas por sessão: kapro.clausula_in, kapro.kapro_session e a chave da sessão.
\ir apoio.psql

-- Chave da sessão: pid + início da conexão, estável e protegida contra troca.
DO $$
DECLARE
    v_inicio timestamptz;
    v_chave  text := kapro.sessao_atual();
BEGIN
    SELECT backend_start INTO v_inicio FROM pg_stat_activity WHERE pid = pg_backend_pid();
    ASSERT v_chave = kapro.sessao_chave(pg_backend_pid(), v_inicio), v_chave;
    ASSERT kapro.sessao_atual() = v_chave, 'a chave mudou dentro da sessão';
    ASSERT current_setting('kapro.sessao') = v_chave, 'chave não guardada em kapro.sessao';

    -- Assumir a chave de outra conexão alterando a configuração não funciona.
    PERFORM set_config('kapro.sessao', '1:20000101000000000000', false);
    ASSERT kapro.sessao_atual() = v_chave, 'sessao_atual aceitou a chave de outro pid';
END
$$;

-- Linhas gravadas por "outra sessão" direto na tabela-base.
INSERT INTO kapro.clausula_in_dados (sessao, chave, numero, caracter) VALUES
    ('1:20000101000000000000', 9, NULL, '000009999'),
    ('1:20000101000000000000', 0, NULL, 'D');
INSERT INTO kapro.kapro_session_dados (sessao, name, c_value, n_value) VALUES
    ('1:20000101000000000000', '*BDE*USER NAME', 'OUTRA', 1);

-- Os comandos exatamente como a estação os escreve.
PREPARE ins_clausula(bigint) AS INSERT INTO KAPRO.CLAUSULA_IN ( CHAVE , CARACTER ) VALUES ( $1 , $2 );
PREPARE ins_clausula_num(bigint) AS INSERT INTO KAPRO.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( $1 , $2 );
PREPARE del_clausula(bigint) AS DELETE FROM KAPRO.CLAUSULA_IN WHERE CHAVE = $1;
EXECUTE ins_clausula(9, '000001001');
EXECUTE ins_clausula(9, '000001002');
EXECUTE ins_clausula(0, 'D');
EXECUTE ins_clausula_num(99, '12');

INSERT INTO kapro.kapro_session (name, c_value, n_value) VALUES
    ('*BDE*SERVER NAME', 'planta', 2),
    ('*BDE*USER NAME', 'OPERADOR', 1),
    ('OUTRO PARAMETRO', 'x', 3);

DO $$
DECLARE
    v_lista text;
BEGIN
    -- A visão só mostra as linhas desta sessão.
    ASSERT (SELECT count(*) FROM kapro.clausula_in) = 4;
    ASSERT (SELECT string_agg(caracter, ',' ORDER BY caracter) FROM kapro.clausula_in WHERE chave = 9)
           = '000001001,000001002';
    ASSERT (SELECT numero FROM kapro.clausula_in WHERE chave = 99) = 12;
    -- Uso típico: lista IN por chave.
    ASSERT (SELECT count(*) FROM kapro_ven.produto p
             WHERE p.codigo_produto IN (SELECT caracter::numeric FROM kapro.clausula_in WHERE chave = 9)) = 2;

    -- Leitura dos parâmetros como a estação faz.
    SELECT string_agg(replace(name, '*BDE*', '') || '=' || c_value, '|' ORDER BY n_value)
      INTO v_lista
      FROM (select * from kapro.kapro_session where name like '*BDE*%' order by n_value) s;
    ASSERT v_lista = 'USER NAME=OPERADOR|SERVER NAME=planta', v_lista;
END
$$;

-- Apagar pela visão não alcança as linhas da outra sessão.
EXECUTE del_clausula(9);
delete from kapro.kapro_session where name like '*BDE*%';
UPDATE kapro.clausula_in SET caracter = 'X' WHERE chave = 0;

DO $$
BEGIN
    ASSERT (SELECT count(*) FROM kapro.clausula_in WHERE chave = 9) = 0;
    ASSERT (SELECT count(*) FROM kapro.clausula_in_dados
             WHERE sessao = '1:20000101000000000000' AND chave = 9 AND caracter = '000009999') = 1,
           'o DELETE pela visão apagou linha de outra sessão';
    ASSERT (SELECT caracter FROM kapro.clausula_in_dados
             WHERE sessao = '1:20000101000000000000' AND chave = 0) = 'D',
           'o UPDATE pela visão alterou linha de outra sessão';
    ASSERT (SELECT caracter FROM kapro.clausula_in WHERE chave = 0) = 'X';
    ASSERT (SELECT count(*) FROM kapro.kapro_session) = 1, 'só sobra o parâmetro sem *BDE*';
    ASSERT (SELECT count(*) FROM kapro.kapro_session_dados
             WHERE sessao = '1:20000101000000000000') = 1,
           'o DELETE pela visão apagou parâmetro de outra sessão';
END
$$;

-- Uma nova conexão (outro processo servidor) não vê nem apaga as linhas desta.
EXECUTE ins_clausula(9, '000001003');
SELECT kapro.sessao_atual() AS chave_a \gset
\connect
SELECT set_config('teste.chave_a', :'chave_a', false) \gset
DO $$
DECLARE
    v_a text := current_setting('teste.chave_a');
BEGIN
    ASSERT kapro.sessao_atual() <> v_a, 'nova conexão herdou a chave da anterior';
    ASSERT (SELECT count(*) FROM kapro.clausula_in) = 0, 'nova conexão vê linhas da anterior';
    ASSERT (SELECT count(*) FROM kapro.kapro_session) = 0;
    DELETE FROM kapro.clausula_in WHERE chave = 9;
    DELETE FROM kapro.clausula_in;
    delete from kapro.kapro_session where name like '*BDE*%';
    ASSERT (SELECT count(*) FROM kapro.clausula_in_dados WHERE sessao = v_a AND chave = 9) = 1,
           'nova conexão apagou linhas da anterior';
    ASSERT (SELECT count(*) FROM kapro.kapro_session_dados WHERE sessao = v_a) = 1;
END
$$;

-- O operador, depois de SET ROLE, não vê pg_stat_activity nem da própria
-- conexão; a chave ainda assim é pid + início, e a visão funciona para ele.
\connect
SET SESSION AUTHORIZATION "OPERADOR";
SET ROLE kapro_user;
INSERT INTO KAPRO.CLAUSULA_IN ( CHAVE , CARACTER ) VALUES ( 0 , 'E' );
SELECT kapro.sessao_atual() AS chave_operador \gset
RESET ROLE;
RESET SESSION AUTHORIZATION;
SELECT set_config('teste.chave_operador', :'chave_operador', false) \gset
DO $$
DECLARE
    v_inicio timestamptz;
BEGIN
    SELECT backend_start INTO v_inicio FROM pg_stat_activity WHERE pid = pg_backend_pid();
    ASSERT current_setting('teste.chave_operador') = kapro.sessao_chave(pg_backend_pid(), v_inicio),
           current_setting('teste.chave_operador');
    ASSERT (SELECT count(*) FROM kapro.clausula_in_dados
             WHERE sessao = current_setting('teste.chave_operador') AND caracter = 'E') = 1;
END
$$;

-- Limpeza de sessões encerradas: some a linha da chave morta, fica a da
-- conexão viva.
INSERT INTO kapro.clausula_in_dados (sessao, chave, caracter) VALUES ('1:20000101000000000000', 88, 'morta');
INSERT INTO kapro_fis.inconsistencia_contabilizacao_dados (sessao, descricao_erro) VALUES ('1:20000101000000000000', 'morta');
CALL kapro.limpa_sessoes_encerradas();
DO $$
BEGIN
    ASSERT NOT EXISTS (SELECT 1 FROM kapro.clausula_in_dados WHERE sessao = '1:20000101000000000000');
    ASSERT NOT EXISTS (SELECT 1 FROM kapro.kapro_session_dados WHERE sessao = '1:20000101000000000000');
    ASSERT NOT EXISTS (SELECT 1 FROM kapro_fis.inconsistencia_contabilizacao_dados WHERE sessao = '1:20000101000000000000');
    ASSERT EXISTS (SELECT 1 FROM kapro.clausula_in WHERE caracter = 'E'), 'a limpeza apagou linha de sessão viva';
END
$$;
