-- Impressoras da planta de demonstração, uma por estrada, e os formatos do
-- número da caixa.
--
-- O número da caixa (25_parametros.sql): a empresa 1 usa "000000000" seguido
-- do código de fábrica da linha ("000000042" + "001"); a empresa 2 não tem
-- formato nem imprime a fábrica, e a geração de etiquetas usa oito dígitos
-- ("00000042").
--
-- Estações e portas. O banco guarda só nomes de porta; o que cada nome é
-- nesta máquina diz o mapa de portas da estação (portas.ini, na pasta de
-- configuração da estação), que tools/station.sh escreve com os endereços dos
-- substitutos de impressora desta cópia, porque eles mudam de uma cópia para
-- outra:
--   BALANCA-DEMO   TSPRN       destino padrão do spooler (fila KAPRO_PADRAO)
--   DEMO-GENERIC   GENERIC     a fila do spooler com "Generic" no nome
--   DEMO-REDE      ETQ_REDE    impressora de rede (no mapa: 127.0.0.1:porta)
--   DEMO-SERIAL    ETQ_SERIAL  impressora serial (no mapa: o pseudo-terminal)
-- A segunda porta da estação de demonstração é a de rede. As outras três são
-- cópias dela (balanças, resolução) com a sua porta; ClientName escolhe a
-- estação (tools/station.sh: BALANCA-DEMO quando não dado).

UPDATE kapro_pcp.parametro_balanca SET porta_impressora_2 = 'ETQ_REDE' WHERE id_parametro_balanca = 2;

INSERT INTO kapro_pcp.parametro_balanca
SELECT (jsonb_populate_record(p, jsonb_build_object('id_parametro_balanca', n.id, 'estacao', n.estacao,
                                                    'nome_alias', n.apelido, 'porta_impressora_1', n.porta,
                                                    'porta_impressora_2', NULL))).*
  FROM kapro_pcp.parametro_balanca p,
       (VALUES (3, 'DEMO-GENERIC', 'Demonstração - spooler GENERIC', 'GENERIC'),
               (4, 'DEMO-REDE',    'Demonstração - impressora de rede', 'ETQ_REDE'),
               (5, 'DEMO-SERIAL',  'Demonstração - impressora serial', 'ETQ_SERIAL')) AS n(id, estacao, apelido, porta)
 WHERE p.id_parametro_balanca = 2;

INSERT INTO kapro_pcp.parametro_balanca_item
SELECT (jsonb_populate_record(i, jsonb_build_object('id_parametro_balanca_item', 2000 + n.id * 10 + i.id_parametro_balanca_item % 10,
                                                    'id_parametro_balanca', n.id))).*
  FROM kapro_pcp.parametro_balanca_item i,
       (VALUES (3), (4), (5)) AS n(id)
 WHERE i.id_parametro_balanca = 2;
