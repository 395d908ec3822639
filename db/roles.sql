-- Papel da estação de etiquetas de produção, do cluster.
-- Pode ser executado quantas vezes for preciso no mesmo cluster: cria o que
-- falta e reaplica os atributos, de modo que o resultado final é sempre o
-- mesmo. Deve ser executado por um superusuário (ou papel com CREATEROLE).
--
-- kapro_user: papel sem login, dono de nada; recebe nos bancos (arquivo
--   schema/90_grants.sql) todos os direitos de que a estação precisa.
-- Operadores: logins em MAIÚSCULAS, NOINHERIT, membros de kapro_user. Só
--   alcançam os dados depois de "SET ROLE kapro_user", que é como a estação
--   habilita o seu papel; um login aberto por outro programa não enxerga as
--   tabelas da produção. Numa planta, quem os cria é o kapro-admin
--   ("kapro-admin operator"); os logins da demonstração estão em
--   roles_demo.sql e nunca são criados numa planta.

\set ON_ERROR_STOP 1

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kapro_user') THEN
        CREATE ROLE kapro_user NOLOGIN;
    END IF;
END
$$;
-- Reaplicado sempre: o papel da estação nunca deve permitir login direto.
ALTER ROLE kapro_user NOLOGIN NOINHERIT NOCREATEDB NOCREATEROLE NOSUPERUSER;
