-- Administração da planta: do kapro-admin, nunca da estação.
REVOKE EXECUTE ON PROCEDURE kapro.pkg_administracao__cria_login_operador(text, text) FROM PUBLIC, kapro_user;
