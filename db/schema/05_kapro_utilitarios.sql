-- Funções de apoio usadas em valores padrão de colunas.

-- Data e hora do servidor, hora local, em segundos inteiros. É o instante do
-- início da transação, o mesmo LOCALTIMESTAMP que a estação consulta como
-- hora do servidor: "hora do servidor - data_etiqueta" nunca dá negativo.
-- Truncado (não arredondado) para não cair meio segundo no futuro.
CREATE FUNCTION kapro.data_hora_servidor()
RETURNS timestamp(0) without time zone
LANGUAGE sql
STABLE
AS $$ SELECT date_trunc('second', localtimestamp)::timestamp(0) $$;
