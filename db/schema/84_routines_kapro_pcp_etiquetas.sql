-- Rotinas da geração de etiquetas: retirada de uma etiqueta não impressa
-- (com todos os seus vínculos), reprocessamento da caixa anterior e sua
-- volta, posição de prateleira, peças restantes da rastreabilidade e saldo
-- de retorno de matéria-prima.

------------------------------------------------------------------------------
-- Retirada da etiqueta não impressa
------------------------------------------------------------------------------

-- Retira a etiqueta cuja impressão falhou: solta todos os vínculos dela
-- (posição de prateleira, etiquetas internas, produção automática, peças por
-- lote de abate, segundas vias) e a exclui como cancelamento de impressão,
-- com o motivo numerado (o gatilho de exclusão guarda a linha e o motivo em
-- LOTE_ENTRADA_CANCELADO). Tudo na transação de quem chama: a etiqueta sai
-- inteira ou nada sai. As variáveis do pacote valem só nesta transação e
-- voltam a 0 no fim, também quando a exclusão é recusada.
-- Etiqueta inexistente (nunca gravada, ou já retirada): nada a fazer.
CREATE PROCEDURE kapro_pcp.pkg_lote_entrada__cancela_impressao(
    p_id_lote_entrada  numeric,
    p_motivo           text)
LANGUAGE plpgsql
AS $$
BEGIN
    IF p_id_lote_entrada IS NULL THEN
        RETURN;
    END IF;
    PERFORM 1 FROM kapro_pcp.lote_entrada l WHERE l.id_lote_entrada = p_id_lote_entrada FOR UPDATE;
    IF NOT FOUND THEN
        RETURN;
    END IF;

    UPDATE kapro_pcp.item_prateleira SET id_lote_entrada = NULL WHERE id_lote_entrada = p_id_lote_entrada;
    UPDATE kapro_pcp.etiqueta_interna SET id_lote_entrada = NULL WHERE id_lote_entrada = p_id_lote_entrada;
    DELETE FROM kapro_pcp.producao_automatica WHERE id_lote_entrada = p_id_lote_entrada;
    DELETE FROM kapro_pcp.lote_entrada_lote_abate WHERE id_lote_entrada = p_id_lote_entrada;
    DELETE FROM kapro_pcp.segunda_via WHERE id_lote_entrada = p_id_lote_entrada;

    PERFORM set_config('kapro_pcp.pkg_lote_entrada.v_cancelando_impressao', '1', true);
    PERFORM set_config('kapro_pcp.pkg_lote_entrada.v_motivo_nao_impressao', coalesce(p_motivo, ''), true);
    BEGIN
        DELETE FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = p_id_lote_entrada;
    EXCEPTION WHEN OTHERS THEN
        PERFORM set_config('kapro_pcp.pkg_lote_entrada.v_cancelando_impressao', '0', true);
        PERFORM set_config('kapro_pcp.pkg_lote_entrada.v_motivo_nao_impressao', '', true);
        RAISE;
    END;
    PERFORM set_config('kapro_pcp.pkg_lote_entrada.v_cancelando_impressao', '0', true);
    PERFORM set_config('kapro_pcp.pkg_lote_entrada.v_motivo_nao_impressao', '', true);
END
$$;

------------------------------------------------------------------------------
-- Reprocessamento: a caixa anterior é substituída pela nova etiqueta
------------------------------------------------------------------------------

-- Marca a etiqueta anterior como reprocessada e cancelada e lança a saída
-- dela na conta corrente de lotes (17 argumentos, na ordem da estação).
-- Uma caixa é substituída uma vez só: já cancelada, nada é lançado de novo
-- (um trabalho de várias etiquetas, ou um segundo reprocessamento da mesma
-- caixa, não a lança duas vezes). Devolve o lançamento feito, ou nulo.
CREATE PROCEDURE kapro_pcp.pkg_lote_entrada__reprocessa_anterior(
    p_id_lote_anterior              numeric,
    INOUT p_id_conta_corrente_lote  bigint DEFAULT NULL)
LANGUAGE plpgsql
AS $$
DECLARE
    r record;
BEGIN
    p_id_conta_corrente_lote := NULL;
    SELECT l.id_lote_entrada, l.sequencial_produto,
           coalesce(l.codigo_almoxarifado, m.codigo_almoxarifado) AS codigo_almoxarifado,
           l.numero_caixa, l.data_producao, l.peso, l.tipo_movimento, l.especie_movimento, l.cancelado
      INTO r
      FROM kapro_pcp.lote_entrada l
      JOIN kapro_ven.produto p ON p.sequencial_produto = l.sequencial_produto
      LEFT JOIN kapro_mat.material m ON m.codigo_material = p.codigo_material
     WHERE l.id_lote_entrada = p_id_lote_anterior
       FOR UPDATE OF l;
    IF NOT FOUND OR r.cancelado = 1 THEN
        RETURN;
    END IF;

    UPDATE kapro_pcp.lote_entrada
       SET reprocessamento = 1, cancelado = 1
     WHERE id_lote_entrada = r.id_lote_entrada;
    CALL kapro_pcp.pkg_conta_corrente_lote__incluir(
        r.id_lote_entrada, NULL, NULL, NULL, NULL, NULL, r.sequencial_produto, r.codigo_almoxarifado,
        r.numero_caixa, r.data_producao, r.peso, r.id_lote_entrada, r.tipo_movimento, r.especie_movimento,
        NULL, 'S', 0);
    p_id_conta_corrente_lote :=
        currval(pg_get_serial_sequence('kapro_pcp.conta_corrente_lote', 'id_conta_corrente_lote'));
END
$$;

-- Desfaz o reprocessamento quando a nova etiqueta é retirada: a caixa
-- anterior volta a valer e o lançamento feito por ela sai da conta corrente.
-- Sem o lançamento informado, sai o último lançamento da caixa feito hoje.
CREATE PROCEDURE kapro_pcp.pkg_lote_entrada__desfaz_reprocessamento(
    p_id_lote_anterior        numeric,
    p_id_conta_corrente_lote  bigint)
LANGUAGE plpgsql
AS $$
BEGIN
    UPDATE kapro_pcp.lote_entrada
       SET reprocessamento = 0, cancelado = 0
     WHERE id_lote_entrada = p_id_lote_anterior;
    IF p_id_conta_corrente_lote IS NOT NULL THEN
        DELETE FROM kapro_pcp.conta_corrente_lote c
         WHERE c.id_conta_corrente_lote = p_id_conta_corrente_lote
           AND c.id_lote_entrada = p_id_lote_anterior;
    ELSE
        DELETE FROM kapro_pcp.conta_corrente_lote c
         WHERE c.id_conta_corrente_lote = (
                   SELECT max(x.id_conta_corrente_lote)
                     FROM kapro_pcp.conta_corrente_lote x
                    WHERE x.id_lote_entrada = p_id_lote_anterior
                      AND x.data_criacao >= date_trunc('day', kapro.data_hora_servidor())
                      AND x.data_criacao < date_trunc('day', kapro.data_hora_servidor()) + interval '1 day');
    END IF;
END
$$;

------------------------------------------------------------------------------
-- Prateleiras
------------------------------------------------------------------------------

-- Põe a etiqueta numa posição de prateleira: do produto (tipo 'P') ou
-- avulsa ('A'). As prateleiras estão "cheias" quando a última posição
-- (maior ID_ITEM_PRATELEIRA) de alguma delas está ocupada; então vale a
-- menor posição livre, por corredor e número da prateleira. Senão, a posição
-- seguinte à maior posição ocupada (ORDEM + 1), por corredor e número; com
-- nenhuma ocupada, a primeira posição. Outro tipo, ou nenhuma posição que
-- sirva: nada muda. As alocações nas mesmas prateleiras acontecem uma de
-- cada vez (as prateleiras ficam travadas até o fim da transação).
-- Devolve a posição usada, ou nulo.
CREATE FUNCTION kapro_pcp.pkg_prateleira__aloca_prateleira(
    p_tipo_prateleira     text,
    p_sequencial_produto  numeric,
    p_id_lote_entrada     numeric)
RETURNS numeric
LANGUAGE plpgsql
AS $$
DECLARE
    v_tipo   text := upper(btrim(coalesce(p_tipo_prateleira, '')));
    v_cheia  boolean;
    v_maior  numeric;
    v_item   numeric;
BEGIN
    IF v_tipo NOT IN ('P', 'A') OR p_id_lote_entrada IS NULL THEN
        RETURN NULL;
    END IF;
    PERFORM 1
       FROM kapro_pcp.prateleira pa
      WHERE (v_tipo = 'P' AND pa.sequencial_produto = p_sequencial_produto)
         OR (v_tipo = 'A' AND pa.sequencial_produto IS NULL)
      ORDER BY pa.id_prateleira
        FOR UPDATE;

    WITH posicoes AS (
        SELECT pa.corredor, pa.numero_prateleira, i.id_item_prateleira, i.ordem, i.id_lote_entrada
          FROM kapro_pcp.prateleira pa
          JOIN kapro_pcp.item_prateleira i ON i.id_prateleira = pa.id_prateleira
         WHERE (v_tipo = 'P' AND pa.sequencial_produto = p_sequencial_produto)
            OR (v_tipo = 'A' AND pa.sequencial_produto IS NULL))
    SELECT EXISTS (SELECT 1
                     FROM (SELECT DISTINCT ON (numero_prateleira) id_lote_entrada
                             FROM posicoes
                            ORDER BY numero_prateleira, id_item_prateleira DESC) ultima
                    WHERE ultima.id_lote_entrada IS NOT NULL),
           (SELECT max(ordem) FROM posicoes WHERE id_lote_entrada IS NOT NULL)
      INTO v_cheia, v_maior;

    WITH posicoes AS (
        SELECT pa.corredor, pa.numero_prateleira, i.id_item_prateleira, i.ordem, i.id_lote_entrada
          FROM kapro_pcp.prateleira pa
          JOIN kapro_pcp.item_prateleira i ON i.id_prateleira = pa.id_prateleira
         WHERE (v_tipo = 'P' AND pa.sequencial_produto = p_sequencial_produto)
            OR (v_tipo = 'A' AND pa.sequencial_produto IS NULL))
    SELECT id_item_prateleira INTO v_item
      FROM posicoes
     WHERE id_lote_entrada IS NULL
       AND (v_cheia OR v_maior IS NULL OR ordem = v_maior + 1)
     ORDER BY CASE WHEN v_cheia THEN 0 ELSE ordem END, corredor, numero_prateleira, ordem, id_item_prateleira
     LIMIT 1;

    IF v_item IS NOT NULL THEN
        UPDATE kapro_pcp.item_prateleira SET id_lote_entrada = p_id_lote_entrada
         WHERE id_item_prateleira = v_item;
    END IF;
    RETURN v_item;
END
$$;

------------------------------------------------------------------------------
-- Rastreabilidade de peças e retorno de matéria-prima (validação)
------------------------------------------------------------------------------

-- Peças que ainda podem sair para o produto no item da ordem, pelo que
-- entrou na produção:
--   entrada  = cabeças que entraram × fator de rastreabilidade do item (F)
--   saídas   = peças das etiquetas do produto na ordem
--            + ROUND(F × peças dos outros produtos do grupo, cada etiqueta
--              dividida pelo fator do seu item, ou inteira com fator 0), 2)
--            + maior soma, por produto, das etiquetas dos grupos que compõem
--              o produto + etiquetas dos produtos que compõem o grupo
--   restante = ROUND(entrada - saídas, 2)
-- Cabeças que entraram: as pesagens de desossa das ordens de produção da
-- ordem em linhas de desossa ('D'; as de matéria-prima do grupo e as
-- outras), mais as carcaças pesadas em linhas de miúdos ('M') para o item,
-- abatidas no dia programado da ordem pela mesma empresa, cuja classificação
-- serve ao destino do pedido do item ('N': EX ou NR; 'S' e 'B': EX) ou, item
-- sem pedido, contadas uma vez por destino de mercado interno tipo 'D'.
-- Etiquetas canceladas (substituídas por reprocessamento) ou estornadas já
-- não são saídas. Item ou produto inexistente, ou item sem fator: nulo.
CREATE FUNCTION kapro_pcp.pkg_rastreabilidade__quantidade_pc_restante(
    p_id_item_tabela_pcp  numeric,
    p_codigo_produto      numeric)
RETURNS numeric
LANGUAGE plpgsql
STABLE
AS $$
DECLARE
    v_item      kapro_pcp.item_tabela_pcp;
    v_ordem     kapro_pcp.tabela_pcp;
    v_produto   kapro_ven.produto;
    v_fator     numeric;
    v_produto_s numeric;
    v_grupo_s   numeric;
    v_compos    numeric;
    v_cabecas   numeric;
BEGIN
    SELECT * INTO v_item FROM kapro_pcp.item_tabela_pcp i WHERE i.id_item_tabela_pcp = p_id_item_tabela_pcp;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    SELECT * INTO v_produto FROM kapro_ven.produto p WHERE p.codigo_produto = p_codigo_produto;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    SELECT * INTO v_ordem FROM kapro_pcp.tabela_pcp t WHERE t.id_tabela_pcp = v_item.id_tabela_pcp;
    v_fator := v_item.fator_rastreabilidade_desossa;

    SELECT coalesce(sum(l.quantidade), 0) INTO v_produto_s
      FROM kapro_pcp.lote_entrada l
     WHERE l.id_tabela_pcp = v_item.id_tabela_pcp
       AND l.sequencial_produto = v_produto.sequencial_produto
       AND l.cancelado = 0 AND l.estorno = 0;

    SELECT round(v_fator * coalesce(sum(CASE WHEN ii.fator_rastreabilidade_desossa = 0 THEN l.quantidade
                                             ELSE l.quantidade / coalesce(ii.fator_rastreabilidade_desossa, 1) END), 0), 2)
      INTO v_grupo_s
      FROM kapro_pcp.lote_entrada l
      JOIN kapro_ven.produto p2 ON p2.sequencial_produto = l.sequencial_produto
      LEFT JOIN kapro_pcp.item_tabela_pcp ii ON ii.id_item_tabela_pcp = l.id_item_tabela_pcp
     WHERE l.id_tabela_pcp = v_item.id_tabela_pcp
       AND p2.id_grupo = v_produto.id_grupo
       AND p2.sequencial_produto <> v_produto.sequencial_produto
       AND l.cancelado = 0 AND l.estorno = 0;

    SELECT coalesce((SELECT max(x.pecas)
                       FROM (SELECT sum(l.quantidade) AS pecas
                               FROM kapro_pcp.lote_entrada l
                               JOIN kapro_ven.produto p2 ON p2.sequencial_produto = l.sequencial_produto
                              WHERE l.id_tabela_pcp = v_item.id_tabela_pcp
                                AND l.cancelado = 0 AND l.estorno = 0
                                AND p2.id_grupo IN (SELECT f.id_grupo_componente
                                                      FROM kapro_pcp.familia_composicao_produto f
                                                     WHERE f.sequencial_produto = v_produto.sequencial_produto)
                              GROUP BY l.sequencial_produto) x), 0)
         + coalesce((SELECT sum(l.quantidade)
                       FROM kapro_pcp.lote_entrada l
                      WHERE l.id_tabela_pcp = v_item.id_tabela_pcp
                        AND l.cancelado = 0 AND l.estorno = 0
                        AND l.sequencial_produto IN (SELECT f.sequencial_produto_componente
                                                       FROM kapro_pcp.familia_composicao_produto f
                                                      WHERE f.id_grupo = v_produto.id_grupo)), 0)
      INTO v_compos;

    SELECT coalesce((SELECT sum(pd.quantidade)
                       FROM kapro_pec.pesagem_desossa pd
                       JOIN kapro_pcp.ordem_producao op ON op.id_ordem_producao = pd.id_ordem_producao
                       JOIN kapro_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
                      WHERE op.id_tabela_pcp = v_item.id_tabela_pcp
                        AND lp.tipo_processo = 'D'), 0)
         + coalesce((SELECT count(*)
                       FROM kapro_pec.carcaca_pesagem c
                       JOIN kapro_pec.lote_abate la ON la.id_lote_abate = c.id_lote_abate
                       JOIN kapro_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = la.id_ordem_compra_gado
                       JOIN kapro_pec.registro_abate ra ON ra.id_registro_abate = c.id_registro_abate
                       JOIN kapro_pcp.linha_producao lp ON lp.id_linha_producao = c.id_linha_producao
                       JOIN kapro_pec.destino_abate d ON (
                                (v_item.id_ordem_venda IS NOT NULL
                                 AND d.id_destino_abate = (SELECT ov.id_destino_abate FROM kapro_ven.ordem_venda ov
                                                            WHERE ov.id_ordem_venda = v_item.id_ordem_venda))
                             OR (v_item.id_ordem_venda IS NULL AND d.mercado_interno = 1 AND d.tipo_destino = 'D'))
                      WHERE c.id_item_tabela_pcp = v_item.id_item_tabela_pcp
                        AND lp.tipo_processo = 'M'
                        AND o.data_abate = v_ordem.data_programacao
                        AND o.codigo_empresa = v_ordem.codigo_empresa
                        AND ((d.modelo_rastreabilidade = 'N' AND ra.resultado_classificacao IN ('EX', 'NR'))
                             OR (d.modelo_rastreabilidade IN ('S', 'B') AND ra.resultado_classificacao = 'EX'))), 0)
      INTO v_cabecas;

    RETURN round(v_cabecas * v_fator - (v_produto_s + v_grupo_s + v_compos), 2);
END
$$;

-- Saldo de retorno de matéria-prima de cada ordem de produção da ordem:
-- peso das pesagens de desossa de tipos de peça que a empresa da ordem
-- configurou como retorno do produto, menos o que já retornou. Maior saldo
-- primeiro.
CREATE FUNCTION kapro_pcp.pkg_retorno_materia_prima__saldo_retorno(
    p_id_tabela_pcp       numeric,
    p_sequencial_produto  numeric)
RETURNS TABLE (id_ordem_producao numeric, peso_entrada numeric, saldo_retorno numeric)
LANGUAGE sql
STABLE
AS $$
    SELECT op.id_ordem_producao,
           coalesce(e.peso, 0),
           coalesce(e.peso, 0) - coalesce((SELECT sum(r.peso_retorno)
                                              FROM kapro_pec.entrada_desossa_retorno r
                                             WHERE r.id_ordem_producao = op.id_ordem_producao), 0)
      FROM kapro_pcp.ordem_producao op
      JOIN kapro_pcp.tabela_pcp t ON t.id_tabela_pcp = op.id_tabela_pcp
      LEFT JOIN LATERAL (
           SELECT sum(pd.peso) AS peso
             FROM kapro_pec.pesagem_desossa pd
             JOIN kapro_ven.produto p ON p.sequencial_produto = pd.sequencial_produto
            WHERE pd.id_ordem_producao = op.id_ordem_producao
              AND p.tipo_peca IN (SELECT ppr.tipo_peca_retorno
                                    FROM kapro_pcp.parametros_produto_retorno ppr
                                    JOIN kapro_pcp.parametros pa ON pa.id_parametros = ppr.id_parametros
                                   WHERE pa.codigo_empresa = t.codigo_empresa
                                     AND ppr.sequencial_produto = p_sequencial_produto)) e ON true
     WHERE op.id_tabela_pcp = p_id_tabela_pcp
     ORDER BY 3 DESC
$$;
