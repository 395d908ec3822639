-- Direitos do papel da estação. kapro_user não é dono de nada; recebe tudo o
-- que a estação usa. As tabelas-base dos dados por sessão ficam fora: só se
-- chega a elas pelas visões, que filtram a sessão.

GRANT USAGE ON SCHEMA kapro, kapro_pcp, kapro_ven, kapro_pec, kapro_rh, kapro_fis, kapro_fin, kapro_mat
    TO kapro_user;

GRANT SELECT, INSERT, UPDATE, DELETE
    ON ALL TABLES IN SCHEMA kapro, kapro_pcp, kapro_ven, kapro_pec, kapro_rh, kapro_fis, kapro_fin, kapro_mat
    TO kapro_user;

GRANT USAGE, SELECT
    ON ALL SEQUENCES IN SCHEMA kapro, kapro_pcp, kapro_ven, kapro_pec, kapro_rh, kapro_fis, kapro_fin, kapro_mat
    TO kapro_user;

GRANT EXECUTE
    ON ALL ROUTINES IN SCHEMA kapro, kapro_pcp, kapro_ven, kapro_pec, kapro_rh, kapro_fis, kapro_fin, kapro_mat
    TO kapro_user;

-- Como no dicionário de origem, DUAL e ALL_USERS são de todos: a conferência
-- de senha consulta os dois antes de o papel da estação estar habilitado
-- (pg_roles, base de ALL_USERS, já é pública).
GRANT SELECT ON public.dual, public.all_users TO PUBLIC;

-- Só pelas visões por sessão.
REVOKE ALL ON kapro.clausula_in_dados,
              kapro.kapro_session_dados,
              kapro_fis.inconsistencia_contabilizacao_dados
    FROM kapro_user;
-- Só pelas rotinas de pkg_inconsistencia_contabil.
REVOKE ALL ON kapro_fis.inconsistencia_contabil_pendente FROM kapro_user;
-- Gravado só pelo gatilho de exclusão de LOTE_ENTRADA.
REVOKE INSERT, UPDATE, DELETE ON kapro_pcp.lote_entrada_cancelado FROM kapro_user;
-- Usada dentro de kapro.sessao_chave_backend.
REVOKE ALL ON SEQUENCE kapro.sq_sessao FROM kapro_user;

-- Rotinas SECURITY DEFINER: só quem precisa.
REVOKE EXECUTE ON FUNCTION kapro.sessao_chave_backend() FROM PUBLIC;
REVOKE EXECUTE ON PROCEDURE kapro_fis.pkg_inconsistencia_contabil__registra_inconsistencia(numeric, timestamp, text, text, text, text) FROM PUBLIC;
REVOKE EXECUTE ON PROCEDURE kapro_fis.pkg_inconsistencia_contabil__grava_inconsistencia() FROM PUBLIC;
REVOKE EXECUTE ON PROCEDURE kapro_fis.pkg_inconsistencia_contabil__zera_inconsistencia() FROM PUBLIC;
REVOKE EXECUTE ON FUNCTION kapro_pcp.lote_entrada_antes_excluir() FROM PUBLIC;
-- Manutenção do administrador, não da estação.
REVOKE EXECUTE ON PROCEDURE kapro.limpa_sessoes_encerradas() FROM PUBLIC, kapro_user;
