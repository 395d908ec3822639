-- Pré-etiquetas são gravadas pelo encaixotamento: a estação só as lê.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON kapro_pcp.pre_etiqueta FROM kapro_user;
REVOKE EXECUTE ON FUNCTION kapro_pcp.etiqueta_interna_antes_alterar() FROM PUBLIC;
