-- O mínimo que a estação lê de uma empresa antes de abrir a produção: a
-- empresa, a configuração geral, o tipo de movimentação da produção, os
-- parâmetros da produção e uma linha. Numa planta esses cadastros (e os
-- produtos, ordens e layouts) vêm do sistema de gestão, gravados nas mesmas
-- tabelas; db/demo/ mostra cada tabela preenchida.
--
--   psql -d BANCO -v empresa=1 -v razao_social='Minha Empresa Ltda' -v sif=1234 \
--        -v linha=10 -v linha_descricao='Desossa' -v linha_tipo=D \
--        -f cadastros_minimos.sql
--
-- linha_tipo: D desossa, E embutidos, M miúdos, I industrializados, T carne
-- com osso. Os valores entram como literais citados pelo psql (:'nome').

\set ON_ERROR_STOP 1

BEGIN;

INSERT INTO kapro.config_kapro (id_config_kapro, utiliza_rendimento, permite_data_abate_impres_etq, utiliza_wf_producao)
VALUES (1, 0, 1, 0)
ON CONFLICT (id_config_kapro) DO NOTHING;

INSERT INTO kapro_fis.empresa (codigo_empresa, razao_social, sif)
VALUES (:'empresa', :'razao_social', :'sif');

-- A espécie PRD é a do movimento gravado em cada etiqueta de produção.
INSERT INTO kapro_mat.tipo_movimentacao (codigo_tipo_movimentacao, descricao, codigo_especie)
VALUES (100, 'Entrada por produção', 'PRD')
ON CONFLICT (codigo_tipo_movimentacao) DO NOTHING;

-- Dia de produção a partir das 05:00; no máximo 2 segundas vias por etiqueta;
-- confirmação de pesagem aceita até 3 dias depois da produção.
INSERT INTO kapro_pcp.parametros (id_parametros, codigo_empresa, producao, hora_inicio_dia,
                                  quantidade_segunda_via, dias_limite_producao)
VALUES ((SELECT COALESCE(MAX(id_parametros), 0) + 1 FROM kapro_pcp.parametros), :'empresa', 100, time '05:00', 2, 3);

INSERT INTO kapro_pec.parametros (codigo_empresa, habilitado_ue) VALUES (:'empresa', 0);
INSERT INTO kapro_pcp.parametro_numero_etiqueta (codigo_empresa, formato_numero_caixa, imprime_empresa)
VALUES (:'empresa', NULL, 0);

INSERT INTO kapro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa)
VALUES (:'linha', :'empresa', :'linha_descricao', :'linha_tipo', 1);

COMMIT;
