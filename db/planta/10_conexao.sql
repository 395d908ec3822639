-- Banco de uma planta: só se conectam a ele o dono, os superusuários e os
-- operadores cadastrados pelo kapro-admin, que recebem CONNECT um a um
-- (kapro.pkg_administracao__cria_login_operador). Os operadores são NOINHERIT:
-- um CONNECT dado a kapro_user não chegaria a eles, e um dado a PUBLIC
-- deixaria entrar qualquer login do cluster, os de demonstração inclusive.
DO $$
BEGIN
    EXECUTE format('REVOKE CONNECT, TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());
END
$$;
