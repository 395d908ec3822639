-- Rotinas comuns: formatos da sessão, empresa corrente, permissão por
-- empresa, tradução de erros e limpeza das linhas de sessões encerradas.

-- Formatos da sessão. Datas em texto chegam como "dd/mm/aaaa hh:mm:ss" (é
-- assim que a estação envia datas como texto para kapro.clausula_in); números
-- formatados com G/D saem com "." decimal e "," de milhar, como a estação os
-- mostra. Só parâmetros que qualquer usuário pode alterar.
CREATE PROCEDURE kapro.set_nls_parameters()
LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM set_config('DateStyle', 'ISO, DMY', false);
    PERFORM set_config('IntervalStyle', 'postgres', false);
    PERFORM set_config('lc_numeric', 'C', false);
    PERFORM set_config('lc_monetary', 'C', false);
END
$$;

-- Empresa corrente da sessão, na configuração 'kapro.empresa'. Nulo desfaz a
-- escolha; uma empresa inexistente é recusada, para que a sessão nunca
-- trabalhe em nome de uma empresa que não existe.
CREATE PROCEDURE kapro.pkg_kapro__set_empresa(p_codigo_empresa numeric)
LANGUAGE plpgsql
AS $$
BEGIN
    IF p_codigo_empresa IS NULL THEN
        PERFORM set_config('kapro.empresa', '', false);
        RETURN;
    END IF;
    IF p_codigo_empresa <> trunc(p_codigo_empresa) THEN
        RAISE EXCEPTION 'Código de empresa inválido: %!', p_codigo_empresa;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM kapro_fis.empresa e
                    WHERE e.codigo_empresa = p_codigo_empresa) THEN
        RAISE EXCEPTION 'Empresa % não cadastrada!', trunc(p_codigo_empresa);
    END IF;
    PERFORM set_config('kapro.empresa', trunc(p_codigo_empresa)::bigint::text, false);
END
$$;

CREATE FUNCTION kapro.pkg_kapro__get_empresa()
RETURNS integer
LANGUAGE sql
STABLE
AS $$ SELECT nullif(current_setting('kapro.empresa', true), '')::integer $$;

-- 1 quando o login (session_user: o operador, mesmo depois de SET ROLE)
-- pode trabalhar para a empresa; 0 caso contrário.
CREATE FUNCTION kapro.permissao_empresa(p_codigo_empresa numeric)
RETURNS integer
LANGUAGE sql
STABLE
AS $$
    SELECT CASE WHEN EXISTS (SELECT 1
                               FROM kapro.usuario_empresa ue
                              WHERE ue.codigo_empresa = p_codigo_empresa
                                AND ue.usuario = session_user)
                THEN 1 ELSE 0 END
$$;

-- Texto técnico de um erro do banco -> mensagem para o operador.
-- Tira os prefixos ("ERROR:", código SQLSTATE, "ORA-nnnnn:") e as linhas
-- técnicas (DETAIL, HINT, CONTEXT...), e troca os erros conhecidos por frases
-- simples. Os erros levantados pelas nossas rotinas já são frases para o
-- operador e saem só sem os prefixos. O que não for reconhecido volta igual.
-- As mensagens do servidor são reconhecidas em inglês (lc_messages do servidor).
CREATE FUNCTION kapro.pkg_erro__mensagem_erro(p_erro text)
RETURNS text
LANGUAGE plpgsql
IMMUTABLE
AS $$
DECLARE
    v_linha      text;
    v_principal  text;
    v_detalhe    text;
    v_tecnico    boolean := false;
    v_no_rodape  boolean := false;
    v_antes      text;
    v_m          text[];
BEGIN
    IF p_erro IS NULL OR btrim(p_erro) = '' THEN
        RETURN p_erro;
    END IF;

    -- Mensagem = primeira linha não vazia mais as seguintes até a primeira
    -- linha técnica; dali em diante tudo é rodapé técnico.
    FOREACH v_linha IN ARRAY regexp_split_to_array(p_erro, E'\r?\n') LOOP
        IF v_principal IS NULL THEN
            IF btrim(v_linha) <> '' THEN
                v_principal := v_linha;
            END IF;
            CONTINUE;
        END IF;
        IF NOT v_no_rodape
           AND v_linha !~* '^\s*(DETAIL|DETALHE|HINT|DICA|CONTEXT|CONTEXTO|LOCATION|LOCAL|STATEMENT|COMANDO|QUERY|CONSULTA|WHERE|ONDE|LINE [0-9]+|LINHA [0-9]+)\s*:'
           AND v_linha !~ '^\s*\^\s*$' THEN
            v_principal := v_principal || E'\n' || v_linha;
            CONTINUE;
        END IF;
        v_no_rodape := true;
        v_tecnico := true;
        IF v_detalhe IS NULL AND v_linha ~* '^\s*(DETAIL|DETALHE)\s*:' THEN
            v_detalhe := btrim(regexp_replace(v_linha, '^\s*\S+\s*:\s*', ''));
        END IF;
    END LOOP;

    -- Prefixos técnicos, quantos houver.
    LOOP
        v_antes := v_principal;
        IF v_principal ~* '^\s*(ERROR|ERRO|FATAL|PANIC|PÂNICO)\s*:' THEN
            v_principal := regexp_replace(v_principal, '^\s*\S+\s*:\s*', '');
            -- código SQLSTATE da forma verbosa ("ERROR:  23505: ...")
            IF v_principal ~ '^[0-9A-Z]{5}:' AND substr(v_principal, 1, 5) ~ '[0-9]' THEN
                v_principal := regexp_replace(v_principal, '^[0-9A-Z]{5}:\s*', '');
            END IF;
        ELSIF v_principal ~ '^\s*ORA-[0-9]{5}\s*:' THEN
            v_principal := regexp_replace(v_principal, '^\s*ORA-[0-9]{5}\s*:\s*', '');
        END IF;
        EXIT WHEN v_principal = v_antes;
        v_tecnico := true;
    END LOOP;
    v_principal := btrim(v_principal, E' \t\r\n');

    -- Erros conhecidos.
    v_m := regexp_match(v_principal, 'duplicate key value violates unique constraint "([^"]+)"');
    IF v_m IS NOT NULL THEN
        IF v_detalhe ~ '^Key \((.*)\)=\((.*)\) already exists' THEN
            v_m := regexp_match(v_detalhe, '^Key \((.*)\)=\((.*)\) already exists');
            RETURN format('Registro já cadastrado (%s = %s).', v_m[1], v_m[2]);
        END IF;
        RETURN format('Registro já cadastrado (%s).', v_m[1]);
    END IF;

    v_m := regexp_match(v_principal, 'insert or update on table "([^"]+)" violates foreign key constraint "([^"]+)"');
    IF v_m IS NOT NULL THEN
        IF v_detalhe ~ '^Key \((.*)\)=\((.*)\) is not present in table "([^"]+)"' THEN
            v_m := regexp_match(v_detalhe, '^Key \((.*)\)=\((.*)\) is not present in table "([^"]+)"');
            RETURN format('Registro relacionado não encontrado: %s = %s não existe em %s.', v_m[1], v_m[2], v_m[3]);
        END IF;
        RETURN format('Registro relacionado não encontrado (%s).', v_m[2]);
    END IF;

    v_m := regexp_match(v_principal, 'update or delete on table "([^"]+)" violates foreign key constraint "([^"]+)" on table "([^"]+)"');
    IF v_m IS NOT NULL THEN
        RETURN format('O registro de %s não pode ser alterado nem excluído: há registros ligados a ele em %s.', v_m[1], v_m[3]);
    END IF;

    v_m := regexp_match(v_principal, 'null value in column "([^"]+)"(?: of relation "([^"]+)")? violates not-null constraint');
    IF v_m IS NOT NULL THEN
        IF v_m[2] IS NOT NULL THEN
            RETURN format('Campo obrigatório não informado: %s (%s).', v_m[1], v_m[2]);
        END IF;
        RETURN format('Campo obrigatório não informado: %s.', v_m[1]);
    END IF;

    v_m := regexp_match(v_principal, 'new row for relation "([^"]+)" violates check constraint "([^"]+)"');
    IF v_m IS NOT NULL THEN
        RETURN format('Valor não permitido em %s (regra %s).', v_m[1], v_m[2]);
    END IF;

    v_m := regexp_match(v_principal, 'value too long for type character varying\(([0-9]+)\)');
    IF v_m IS NOT NULL THEN
        RETURN format('Texto maior que o permitido (%s caracteres).', v_m[1]);
    END IF;

    v_m := regexp_match(v_principal, 'permission denied for (?:table|view|schema|sequence|function|procedure|relation) (\S+)');
    IF v_m IS NOT NULL THEN
        RETURN format('Usuário sem permissão de acesso a %s.', v_m[1]);
    END IF;

    IF v_principal ~* '(deadlock detected|could not obtain lock|canceling statement due to lock timeout)' THEN
        RETURN 'Registro em uso por outra estação. Tente novamente.';
    END IF;

    IF v_principal ~* 'canceling statement due to statement timeout' THEN
        RETURN 'A operação demorou demais e foi cancelada. Tente novamente.';
    END IF;

    v_m := regexp_match(v_principal, 'invalid input syntax for type (numeric|integer|bigint|smallint|double precision|real): "(.*)"');
    IF v_m IS NOT NULL THEN
        RETURN format('Número inválido: "%s".', v_m[2]);
    END IF;
    v_m := regexp_match(v_principal, '(?:invalid input syntax for type (?:timestamp|date|time)[a-z ]*|date/time field value out of range): "(.*)"');
    IF v_m IS NOT NULL THEN
        RETURN format('Data inválida: "%s".', v_m[1]);
    END IF;

    IF v_principal ~* '(terminating connection|server closed the connection unexpectedly|no connection to the server|could not connect to server|connection to server .* failed)' THEN
        RETURN 'A conexão com o banco de dados foi perdida. Feche a estação e entre novamente.';
    END IF;

    IF v_tecnico THEN
        RETURN v_principal;
    END IF;
    RETURN p_erro;
END
$$;

-- Remove, das tabelas guardadas por sessão, as linhas de conexões que já
-- terminaram (uma estação que caiu não apaga as suas). Tarefa de manutenção;
-- precisa ver todas as conexões em pg_stat_activity, por isso SECURITY
-- DEFINER, e se recusa a apagar quando não as vê (apagaria linhas de
-- sessões vivas).
CREATE PROCEDURE kapro.limpa_sessoes_encerradas()
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_vivas   text[];
    v_pids    text[];
    v_tabela  text;
BEGIN
    IF EXISTS (SELECT 1 FROM pg_stat_activity a
                WHERE a.backend_type = 'client backend' AND a.backend_start IS NULL) THEN
        RAISE EXCEPTION 'Sem permissão para ver as conexões do servidor; limpeza não realizada.';
    END IF;

    SELECT array_agg(kapro.sessao_chave(a.pid, a.backend_start)),
           array_agg(a.pid::text)
      INTO v_vivas, v_pids
      FROM pg_stat_activity a
     WHERE a.backend_type = 'client backend';

    FOREACH v_tabela IN ARRAY ARRAY['kapro.clausula_in_dados',
                                    'kapro.kapro_session_dados',
                                    'kapro_fis.inconsistencia_contabilizacao_dados',
                                    'kapro_fis.inconsistencia_contabil_pendente'] LOOP
        -- Chaves "pid:Sn" (sem acesso ao início da conexão) só são conferidas pelo pid.
        EXECUTE format('DELETE FROM %s d
                         WHERE NOT (d.sessao = ANY ($1)
                                    OR (split_part(d.sessao, '':'', 2) LIKE ''S%%''
                                        AND split_part(d.sessao, '':'', 1) = ANY ($2)))', v_tabela)
          USING coalesce(v_vivas, '{}'::text[]), coalesce(v_pids, '{}'::text[]);
    END LOOP;
END
$$;
