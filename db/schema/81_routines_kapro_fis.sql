-- Inconsistências da contabilização on-line.
--
-- Fluxo: as rotinas de contabilização registram cada inconsistência na lista
-- pendente da sessão (registra_inconsistencia) e falham com um erro que
-- contém "CTB_ONLINE"; a estação então chama grava_inconsistencia (a lista
-- vai para o relatório KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO), mostra o
-- relatório e chama zera_inconsistencia antes de apagar o relatório.
-- SECURITY DEFINER: a lista pendente só é acessível por estas rotinas, e cada
-- sessão só alcança as suas linhas.

CREATE PROCEDURE kapro_fis.pkg_inconsistencia_contabil__registra_inconsistencia(
    p_codigo_empresa  numeric,
    p_data            timestamp,
    p_chave           text,
    p_especie         text,
    p_documento       text,
    p_descricao_erro  text)
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF nullif(btrim(p_descricao_erro), '') IS NULL THEN
        RAISE EXCEPTION 'Inconsistência contábil sem descrição do erro!';
    END IF;
    INSERT INTO kapro_fis.inconsistencia_contabil_pendente
           (sessao, codigo_empresa, data, chave, especie, documento, descricao_erro)
    VALUES (kapro.sessao_atual(), p_codigo_empresa, p_data,
            nullif(btrim(p_chave), ''), nullif(btrim(p_especie), ''),
            nullif(btrim(p_documento), ''), p_descricao_erro);
END
$$;

-- Passa as pendências da sessão para o relatório (e as retira da lista, para
-- que uma segunda chamada não as duplique).
CREATE PROCEDURE kapro_fis.pkg_inconsistencia_contabil__grava_inconsistencia()
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_sessao text := kapro.sessao_atual();
BEGIN
    INSERT INTO kapro_fis.inconsistencia_contabilizacao_dados
           (sessao, codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT p.sessao, p.codigo_empresa, p.data, p.chave, p.especie, p.documento, p.descricao_erro
      FROM kapro_fis.inconsistencia_contabil_pendente p
     WHERE p.sessao = v_sessao
     ORDER BY p.id_inconsistencia_pendente;

    DELETE FROM kapro_fis.inconsistencia_contabil_pendente p
     WHERE p.sessao = v_sessao;
END
$$;

-- Descarta o que ainda estiver pendente na sessão: a próxima contabilização
-- começa do zero.
CREATE PROCEDURE kapro_fis.pkg_inconsistencia_contabil__zera_inconsistencia()
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    DELETE FROM kapro_fis.inconsistencia_contabil_pendente p
     WHERE p.sessao = kapro.sessao_atual();
END
$$;
