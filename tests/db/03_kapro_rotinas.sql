-- Rotinas comuns: formatos da sessão, empresa corrente, permissão por
-- empresa, tradução de erros, inconsistências contábeis.
\ir apoio.psql

INSERT INTO kapro_fis.empresa (codigo_empresa, razao_social) VALUES (9, 'Filial Sem Permissão');

-- Formatos: datas em texto dd/mm/aaaa e números com "." decimal.
SET DateStyle = 'ISO, MDY';
SET lc_numeric = 'C';
CALL kapro.set_nls_parameters();
DO $$
BEGIN
    ASSERT current_setting('DateStyle') = 'ISO, DMY', current_setting('DateStyle');
    ASSERT '03/04/2024 10:20:30'::timestamp = timestamp '2024-04-03 10:20:30';
    ASSERT to_char(1234.5, 'FM999G990D0') = '1,234.5', to_char(1234.5, 'FM999G990D0');
    -- A estação manda datas para a lista IN como texto.
    INSERT INTO KAPRO.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( 1 , '25/12/2024 08:00:00' );
    ASSERT (SELECT data FROM kapro.clausula_in WHERE chave = 1) = timestamp '2024-12-25 08:00:00';
END
$$;

-- Empresa corrente.
DO $$
BEGIN
    ASSERT kapro.pkg_kapro__get_empresa() IS NULL, 'empresa definida sem SET_EMPRESA';
    CALL kapro.pkg_kapro__set_empresa(1.0);
    ASSERT kapro.pkg_kapro__get_empresa() = 1;
    ASSERT current_setting('kapro.empresa') = '1';
    CALL kapro.pkg_kapro__set_empresa(9);
    ASSERT kapro.pkg_kapro__get_empresa() = 9;

    CALL teste.espera_recusa('CALL kapro.pkg_kapro__set_empresa(999)', 'Empresa 999 não cadastrada');
    CALL teste.espera_recusa('CALL kapro.pkg_kapro__set_empresa(1.5)', 'Código de empresa inválido');
    ASSERT kapro.pkg_kapro__get_empresa() = 9, 'recusa alterou a empresa corrente';

    CALL kapro.pkg_kapro__set_empresa(NULL);
    ASSERT kapro.pkg_kapro__get_empresa() IS NULL;
END
$$;

-- A empresa vale para a sessão inteira, não só para a transação do CALL.
CALL kapro.pkg_kapro__set_empresa(1);
DO $$ BEGIN ASSERT kapro.pkg_kapro__get_empresa() = 1, 'empresa não ficou na sessão'; END $$;

-- Permissão por empresa: vale o login (session_user), mesmo depois de SET ROLE.
DO $$
BEGIN
    ASSERT kapro.permissao_empresa(1) = 0, 'postgres não está na tabela de permissões';
END
$$;
SET SESSION AUTHORIZATION "OPERADOR";
SET ROLE kapro_user;
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT * FROM (VALUES (1::numeric, 1), (9, 0), (999, 0), (NULL, 0)) AS c(empresa, esperado) LOOP
        ASSERT kapro.permissao_empresa(r.empresa) = r.esperado,
               format('empresa %s: %s', r.empresa, kapro.permissao_empresa(r.empresa));
    END LOOP;
    -- Uso da estação: linhas das empresas permitidas.
    ASSERT (SELECT count(*) FROM kapro_pcp.linha_producao l
             WHERE kapro.permissao_empresa(l.codigo_empresa) = 1) = 6;
END
$$;
RESET ROLE;
RESET SESSION AUTHORIZATION;

-- Tradução de erros: erros reais provocados, no texto que o cliente recebe
-- ("ERROR:  mensagem" + linhas técnicas), e textos avulsos.
CREATE FUNCTION teste.texto_cliente(p_comando text)
RETURNS text
LANGUAGE plpgsql
AS $$
DECLARE
    v_msg text; v_det text; v_ctx text;
BEGIN
    EXECUTE p_comando;
    RAISE EXCEPTION 'comando não falhou: %', p_comando;
EXCEPTION WHEN OTHERS THEN
    GET STACKED DIAGNOSTICS v_msg = MESSAGE_TEXT, v_det = PG_EXCEPTION_DETAIL, v_ctx = PG_EXCEPTION_CONTEXT;
    IF v_msg LIKE 'comando não falhou%' THEN RAISE; END IF;
    RETURN 'ERROR:  ' || v_msg
           || CASE WHEN v_det <> '' THEN E'\nDETAIL:  ' || v_det ELSE '' END
           || CASE WHEN v_ctx <> '' THEN E'\nCONTEXT:  ' || v_ctx ELSE '' END || E'\n';
END
$$;

DO $$
DECLARE
    r record;
    v_saida text;
BEGIN
    FOR r IN SELECT * FROM (VALUES
        (teste.texto_cliente('INSERT INTO kapro_pcp.motivo_estorno_producao VALUES (1, ''x'')'),
         'Registro já cadastrado (id_motivo_estorno = 1).'),
        (teste.texto_cliente('INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, sequencial_produto) VALUES (-1, 999)'),
         'Registro relacionado não encontrado: sequencial_produto = 999 não existe em produto.'),
        (teste.texto_cliente('DELETE FROM kapro_ven.produto WHERE sequencial_produto = 1'),
         'O registro de produto não pode ser alterado nem excluído: há registros ligados a ele em item_tabela_pcp.'),
        (teste.texto_cliente('INSERT INTO kapro_pcp.motivo_estorno_producao VALUES (77, NULL)'),
         'Campo obrigatório não informado: descricao (motivo_estorno_producao).'),
        (teste.texto_cliente('UPDATE kapro_pcp.tabela_pcp SET situacao = ''Z'''),
         'Valor não permitido em tabela_pcp (regra ck_tabela_pcp_situacao).'),
        (teste.texto_cliente('UPDATE kapro_pcp.lote_entrada SET sexo = ''MF'''),
         'Texto maior que o permitido (1 caracteres).'),
        (teste.texto_cliente('SELECT ''12,5''::numeric'),
         'Número inválido: "12,5".'),
        -- Nossas próprias recusas: só saem o prefixo e o contexto técnico.
        (teste.texto_cliente('CALL kapro_pcp.pkg_lote_entrada__estorna_lote_entrada(424242, 1)'),
         'Etiqueta inexistente! [id 424242]'),
        (teste.texto_cliente('CALL kapro.pkg_kapro__set_empresa(999)'),
         'Empresa 999 não cadastrada!'),
        -- Textos avulsos.
        (E'ERROR:  23505: duplicate key value violates unique constraint "pk_x"\nLOCATION:  _bt_check_unique, nbtinsert.c:666',
         'Registro já cadastrado (pk_x).'),
        ('ERROR:  permission denied for table lote_entrada', 'Usuário sem permissão de acesso a lote_entrada.'),
        (E'ERROR:  deadlock detected\nDETAIL:  Process 1 waits for ShareLock', 'Registro em uso por outra estação. Tente novamente.'),
        ('server closed the connection unexpectedly', 'A conexão com o banco de dados foi perdida. Feche a estação e entre novamente.'),
        ('ORA-20001: Ordem de Produção fechada!', 'Ordem de Produção fechada!'),
        (E'ERROR:  Primeira linha\nSegunda linha da mesma mensagem\nCONTEXT:  PL/pgSQL function x() line 3 at RAISE',
         E'Primeira linha\nSegunda linha da mesma mensagem'),
        ('Falha de leitura na balança', 'Falha de leitura na balança'),
        (E'Texto sem prefixo\ncom duas linhas', E'Texto sem prefixo\ncom duas linhas'),
        ('', '')
    ) AS c(entrada, esperado) LOOP
        v_saida := kapro.pkg_erro__mensagem_erro(r.entrada);
        ASSERT v_saida = r.esperado, format('mensagem_erro(%L) = %L, esperado %L', r.entrada, v_saida, r.esperado);
    END LOOP;
    ASSERT kapro.pkg_erro__mensagem_erro(NULL) IS NULL;
    -- Forma usada pela estação.
    ASSERT (select kapro.pkg_erro__mensagem_erro('ERROR:  A Etiqueta 1 já foi Expedida!') mensagem from dual)
           = 'A Etiqueta 1 já foi Expedida!';
END
$$;

-- Inconsistências contábeis: pendências da sessão -> relatório -> limpeza.
-- Linha de outra sessão no relatório, que esta sessão não pode ver nem apagar.
INSERT INTO kapro_fis.inconsistencia_contabilizacao_dados (sessao, codigo_empresa, descricao_erro)
VALUES ('1:20000101000000000000', 1, 'de outra estação');

SET SESSION AUTHORIZATION "OPERADOR";
SET ROLE kapro_user;
DO $$
BEGIN
    CALL kapro_fis.pkg_inconsistencia_contabil__registra_inconsistencia(
        1, timestamp '2024-05-02 00:00:00', 'NF 123', 'NFE', '000123', 'Conta contábil não encontrada para o CFOP 5101');
    CALL kapro_fis.pkg_inconsistencia_contabil__registra_inconsistencia(
        1, timestamp '2024-05-01 00:00:00', 'NF 120', 'NFE', '000120', repeat('Histórico sem conta. ', 30));
    ASSERT (SELECT count(*) FROM kapro_fis.inconsistencia_contabilizacao) = 0, 'relatório preenchido antes de grava';

    CALL kapro_fis.pkg_inconsistencia_contabil__grava_inconsistencia();
    ASSERT (SELECT count(*) FROM kapro_fis.inconsistencia_contabilizacao) = 2;
    -- Consulta do relatório.
    ASSERT (select i.chave from kapro_fis.inconsistencia_contabilizacao i order by i.data, i.especie limit 1) = 'NF 120';
    ASSERT (select length(substr(i.descricao_erro, 1, 250)) from kapro_fis.inconsistencia_contabilizacao i
             where i.chave = 'NF 120') = 250;

    -- Segunda gravação sem novas pendências não duplica.
    CALL kapro_fis.pkg_inconsistencia_contabil__grava_inconsistencia();
    ASSERT (SELECT count(*) FROM kapro_fis.inconsistencia_contabilizacao) = 2, 'grava duplicou';

    -- zera descarta pendências ainda não gravadas.
    CALL kapro_fis.pkg_inconsistencia_contabil__registra_inconsistencia(1, NULL, NULL, NULL, NULL, 'pendência descartada');
    CALL kapro_fis.pkg_inconsistencia_contabil__zera_inconsistencia();
    CALL kapro_fis.pkg_inconsistencia_contabil__grava_inconsistencia();
    ASSERT (SELECT count(*) FROM kapro_fis.inconsistencia_contabilizacao) = 2, 'zera não descartou a pendência';

    CALL teste.espera_recusa(
        'CALL kapro_fis.pkg_inconsistencia_contabil__registra_inconsistencia(1, NULL, NULL, NULL, NULL, ''  '')',
        'sem descrição');
    CALL teste.espera_recusa('SELECT * FROM kapro_fis.inconsistencia_contabil_pendente', 'permission denied');

    -- Limpeza da estação (sem WHERE): só o relatório desta sessão.
    DELETE FROM KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO;
    ASSERT (SELECT count(*) FROM kapro_fis.inconsistencia_contabilizacao) = 0;
END
$$;
RESET ROLE;
RESET SESSION AUTHORIZATION;
DO $$
BEGIN
    ASSERT (SELECT count(*) FROM kapro_fis.inconsistencia_contabilizacao_dados
             WHERE descricao_erro = 'de outra estação') = 1, 'a limpeza apagou o relatório de outra sessão';
    ASSERT (SELECT count(*) FROM kapro_fis.inconsistencia_contabil_pendente) = 0;
END
$$;
