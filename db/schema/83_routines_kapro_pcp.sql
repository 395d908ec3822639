-- Rotinas da produção: andamento e encerramento de ordens, turnos, estorno
-- de etiquetas, conta corrente de lotes, endereçamento de pallets e porta
-- serial das balanças.

------------------------------------------------------------------------------
-- Andamento da ordem (KAPRO_PCP.HISTORICO_HORAS_TABELA_PCP)
------------------------------------------------------------------------------

-- Situação da ordem em palavras:
--   'Encerrada'     ordem com data de encerramento;
--   'Não Iniciada'  ordem sem nenhum período de andamento;
--   'Iniciada'      período corrente aberto em andamento ('A') ou preparação ('S');
--   'Parada'        período corrente aberto como parada ('P');
--   'Interrompida'  o último período já foi fechado e nenhum outro foi aberto.
-- Ordem inexistente: nulo.
CREATE FUNCTION kapro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(p_id_tabela_pcp numeric)
RETURNS varchar
LANGUAGE plpgsql
STABLE
AS $$
DECLARE
    v_encerramento  timestamp;
    v_situacao      varchar(1);
    v_fim           timestamp;
BEGIN
    SELECT t.data_encerramento
      INTO v_encerramento
      FROM kapro_pcp.tabela_pcp t
     WHERE t.id_tabela_pcp = p_id_tabela_pcp;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    IF v_encerramento IS NOT NULL THEN
        RETURN 'Encerrada';
    END IF;

    SELECT h.situacao, h.data_fim
      INTO v_situacao, v_fim
      FROM kapro_pcp.historico_horas_tabela_pcp h
     WHERE h.id_tabela_pcp = p_id_tabela_pcp
     ORDER BY (h.data_fim IS NULL) DESC, h.data_inicio DESC, h.id_historico_horas_tabela_pcp DESC
     LIMIT 1;
    IF NOT FOUND THEN
        RETURN 'Não Iniciada';
    END IF;
    IF v_fim IS NOT NULL THEN
        RETURN 'Interrompida';
    END IF;
    RETURN CASE v_situacao WHEN 'P' THEN 'Parada' ELSE 'Iniciada' END;
END
$$;

-- Código do período corrente (aberto) da ordem: 'A' em andamento,
-- 'S' preparação, 'P' parada; nulo quando não há período aberto.
CREATE FUNCTION kapro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(p_id_tabela_pcp numeric)
RETURNS varchar
LANGUAGE sql
STABLE
AS $$
    SELECT h.situacao
      FROM kapro_pcp.historico_horas_tabela_pcp h
     WHERE h.id_tabela_pcp = p_id_tabela_pcp
       AND h.data_fim IS NULL
     ORDER BY h.data_inicio DESC, h.id_historico_horas_tabela_pcp DESC
     LIMIT 1
$$;

------------------------------------------------------------------------------
-- Encerramento da ordem
------------------------------------------------------------------------------

-- A estação chama depois de concluir um item ('C'). A ordem fecha quando tem
-- itens e todos estão concluídos; um item pausado ('P') ainda será produzido
-- e mantém a ordem aberta, e uma ordem sem itens não tem o que encerrar.
-- Fechar = data de encerramento, situação 'I' e período de andamento aberto
-- fechado. Ordem já encerrada: nada a fazer (a estação chama a cada caixa).
CREATE PROCEDURE kapro_pcp.pkg_tabela_pcp__encerra_ordem_producao(p_id_tabela_pcp numeric)
LANGUAGE plpgsql
AS $$
DECLARE
    v_encerramento timestamp;
    v_agora        timestamp := kapro.data_hora_servidor();
BEGIN
    -- Trava a ordem: duas estações concluindo itens ao mesmo tempo não podem
    -- decidir cada uma com uma visão diferente dos itens.
    SELECT t.data_encerramento
      INTO v_encerramento
      FROM kapro_pcp.tabela_pcp t
     WHERE t.id_tabela_pcp = p_id_tabela_pcp
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Ordem de Produção % não encontrada!', coalesce(p_id_tabela_pcp::text, '(não informada)');
    END IF;
    IF v_encerramento IS NOT NULL THEN
        RETURN;
    END IF;

    IF NOT EXISTS (SELECT 1 FROM kapro_pcp.item_tabela_pcp i
                    WHERE i.id_tabela_pcp = p_id_tabela_pcp)
       OR EXISTS (SELECT 1 FROM kapro_pcp.item_tabela_pcp i
                   WHERE i.id_tabela_pcp = p_id_tabela_pcp
                     AND i.situacao <> 'C') THEN
        RETURN;
    END IF;

    UPDATE kapro_pcp.tabela_pcp t
       SET data_encerramento = v_agora,
           situacao = 'I'
     WHERE t.id_tabela_pcp = p_id_tabela_pcp;

    UPDATE kapro_pcp.historico_horas_tabela_pcp h
       SET data_fim = greatest(h.data_inicio, v_agora)
     WHERE h.id_tabela_pcp = p_id_tabela_pcp
       AND h.data_fim IS NULL;
END
$$;

------------------------------------------------------------------------------
-- Turnos
------------------------------------------------------------------------------

-- A hora está dentro do turno? Fim menor que início: o turno passa da
-- meia-noite. Início igual ao fim: o dia todo. Início incluído, fim não.
CREATE FUNCTION kapro_pcp.pkg_linha_producao__turno_contem(
    p_hora_inicio time,
    p_hora_fim    time,
    p_hora        time)
RETURNS boolean
LANGUAGE sql
IMMUTABLE
AS $$
    SELECT CASE
             WHEN p_hora_inicio IS NULL OR p_hora_fim IS NULL OR p_hora IS NULL THEN false
             WHEN p_hora_inicio = p_hora_fim THEN true
             WHEN p_hora_inicio < p_hora_fim THEN p_hora >= p_hora_inicio AND p_hora < p_hora_fim
             ELSE p_hora >= p_hora_inicio OR p_hora < p_hora_fim
           END
$$;

-- A ordem aparece para o login neste turno? Usada nas consultas de ordens
-- como nvl(..., 1) = 1: nulo ou 1 = visível, 0 = escondida.
-- p_tipo 'I': confere o instante atual (o único modo que a estação usa;
-- outros modos não restringem e devolvem nulo).
--   * linha sem turnos: nulo (a linha não controla turnos);
--   * visível (1) quando algum turno da linha contém a hora atual, é o turno
--     da ordem (se a ordem tiver turno) e tem o login (session_user) entre
--     seus usuários (turno sem usuários: todos);
--   * senão 0: fora do horário dos turnos, turno de outra ordem, ou usuário
--     sem permissão no turno.
CREATE FUNCTION kapro_pcp.pkg_linha_producao__visualizaopturno(
    p_id_tabela_pcp      numeric,
    p_id_linha_producao  numeric,
    p_tipo               text)
RETURNS integer
LANGUAGE plpgsql
STABLE
AS $$
DECLARE
    v_hora        time := kapro.data_hora_servidor()::time;
    v_turno_ordem numeric;
BEGIN
    IF upper(coalesce(btrim(p_tipo), '')) <> 'I' THEN
        RETURN NULL;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM kapro_pcp.turno_linha_producao t
                    WHERE t.id_linha_producao = p_id_linha_producao) THEN
        RETURN NULL;
    END IF;

    SELECT o.id_turno_linha_producao
      INTO v_turno_ordem
      FROM kapro_pcp.tabela_pcp o
     WHERE o.id_tabela_pcp = p_id_tabela_pcp;

    IF EXISTS (
        SELECT 1
          FROM kapro_pcp.turno_linha_producao t
         WHERE t.id_linha_producao = p_id_linha_producao
           AND kapro_pcp.pkg_linha_producao__turno_contem(t.hora_inicio, t.hora_fim, v_hora)
           AND (v_turno_ordem IS NULL OR t.id_turno_linha_producao = v_turno_ordem)
           AND (NOT EXISTS (SELECT 1 FROM kapro_pcp.turno_linha_producao_usuario u
                             WHERE u.id_turno_linha_producao = t.id_turno_linha_producao)
                OR EXISTS (SELECT 1 FROM kapro_pcp.turno_linha_producao_usuario u
                            WHERE u.id_turno_linha_producao = t.id_turno_linha_producao
                              AND u.usuario = session_user))) THEN
        RETURN 1;
    END IF;
    RETURN 0;
END
$$;

------------------------------------------------------------------------------
-- Estorno de etiquetas
------------------------------------------------------------------------------

-- Trava a etiqueta e confere se ela ainda pode sair da produção. Comum ao
-- estorno e à remoção dos processos de fabricação, que a estação chama antes
-- do estorno: a recusa aparece já no primeiro passo.
CREATE FUNCTION kapro_pcp.pkg_lote_entrada__etiqueta_estornavel(p_id_lote_entrada numeric)
RETURNS kapro_pcp.lote_entrada
LANGUAGE plpgsql
AS $$
DECLARE
    v_etq       kapro_pcp.lote_entrada;
    v_caixa     text;
    v_ordem_sit varchar(1);
    v_ordem_enc timestamp;
BEGIN
    IF p_id_lote_entrada IS NULL THEN
        RAISE EXCEPTION 'Etiqueta não informada para o estorno!';
    END IF;

    SELECT * INTO v_etq
      FROM kapro_pcp.lote_entrada l
     WHERE l.id_lote_entrada = p_id_lote_entrada
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Etiqueta inexistente! [id %]', p_id_lote_entrada;
    END IF;

    v_caixa := coalesce(v_etq.numero_caixa, v_etq.id_lote_entrada::text);
    IF v_etq.estorno = 1 THEN
        RAISE EXCEPTION 'A Etiqueta % já passou pelo Estorno!', v_caixa;
    END IF;
    IF v_etq.expedido = 1 THEN
        RAISE EXCEPTION 'A Etiqueta % já foi Expedida!', v_caixa;
    END IF;
    IF v_etq.id_item_pedido_lote IS NOT NULL THEN
        RAISE EXCEPTION 'A Etiqueta % está em um pedido de venda e não pode ser estornada!', v_caixa;
    END IF;
    IF v_etq.cancelado = 1 THEN
        RAISE EXCEPTION 'A Etiqueta % foi substituída por reprocessamento e não pode ser estornada!', v_caixa;
    END IF;

    SELECT t.situacao, t.data_encerramento
      INTO v_ordem_sit, v_ordem_enc
      FROM kapro_pcp.tabela_pcp t
     WHERE t.id_tabela_pcp = v_etq.id_tabela_pcp;
    IF FOUND AND (v_ordem_enc IS NOT NULL OR v_ordem_sit <> 'A') THEN
        RAISE EXCEPTION 'A Ordem de Produção % da Etiqueta % está encerrada; o estorno não é permitido!',
                        v_etq.id_tabela_pcp, v_caixa;
    END IF;

    RETURN v_etq;
END
$$;

-- Estorna a etiqueta: marca ESTORNO com o motivo, quem e quando; a caixa
-- deixa de contar como produzida (PRODUCAO = 0) e sai do pallet (o pallet
-- em que estava fica em ID_PALLET_ESTORNO), para que o saldo do pallet e do
-- item voltem a considerar só as caixas válidas.
CREATE PROCEDURE kapro_pcp.pkg_lote_entrada__estorna_lote_entrada(
    p_id_lote_entrada    numeric,
    p_id_motivo_estorno  numeric)
LANGUAGE plpgsql
AS $$
DECLARE
    v_etq kapro_pcp.lote_entrada;
BEGIN
    v_etq := kapro_pcp.pkg_lote_entrada__etiqueta_estornavel(p_id_lote_entrada);

    IF p_id_motivo_estorno IS NULL THEN
        RAISE EXCEPTION 'Informe o motivo do estorno da Etiqueta %!',
                        coalesce(v_etq.numero_caixa, v_etq.id_lote_entrada::text);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM kapro_pcp.motivo_estorno_producao m
                    WHERE m.id_motivo_estorno = p_id_motivo_estorno) THEN
        RAISE EXCEPTION 'Motivo de estorno % não cadastrado!', p_id_motivo_estorno;
    END IF;

    UPDATE kapro_pcp.lote_entrada l
       SET estorno           = 1,
           producao          = 0,
           id_motivo_estorno = p_id_motivo_estorno,
           usuario_estorno   = session_user,
           data_estorno      = kapro.data_hora_servidor(),
           id_pallet_estorno = l.id_pallet,
           id_pallet         = NULL
     WHERE l.id_lote_entrada = v_etq.id_lote_entrada;
END
$$;

-- Remove os processos de fabricação registrados para a caixa (passo do
-- estorno). Recusa as mesmas etiquetas que o estorno recusaria.
CREATE PROCEDURE kapro_pcp.pkg_lote_entrada__apagar_processos_fabricacao(p_id_lote_entrada numeric)
LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM kapro_pcp.pkg_lote_entrada__etiqueta_estornavel(p_id_lote_entrada);
    DELETE FROM kapro_pcp.lote_entrada_processo p
     WHERE p.id_lote_entrada = p_id_lote_entrada;
END
$$;

------------------------------------------------------------------------------
-- Conta corrente de lotes
------------------------------------------------------------------------------

-- Um lançamento. Os argumentos vêm na ordem em que a estação os passa ao
-- reprocessar uma caixa: (etiqueta, nulo x5, produto, almoxarifado, caixa,
-- data de produção, peso, etiqueta de novo como documento, tipo e espécie do
-- movimento, nulo, 'S', 0).
CREATE PROCEDURE kapro_pcp.pkg_conta_corrente_lote__incluir(
    p_id_lote_entrada           numeric,
    p_id_lote_saida             numeric,
    p_id_item_pedido_lote       numeric,
    p_id_item_lote_devolucao    numeric,
    p_id_item_recepcao_produto  numeric,
    p_id_pallet                 numeric,
    p_sequencial_produto        numeric,
    p_codigo_almoxarifado       numeric,
    p_numero_caixa              text,
    p_data_producao             timestamp,
    p_peso                      numeric,
    p_id_documento              numeric,
    p_tipo_movimento            numeric,
    p_especie_movimento         text,
    p_observacao                text,
    p_tipo_lancamento           text,      -- 'E' entrada, 'S' saída
    p_estorno                   numeric)   -- 1 = lançamento de estorno
LANGUAGE plpgsql
AS $$
DECLARE
    v_tipo text := upper(nullif(btrim(p_tipo_lancamento), ''));
BEGIN
    IF p_id_lote_entrada IS NULL THEN
        RAISE EXCEPTION 'Lançamento na conta corrente de lotes sem etiqueta!';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM kapro_pcp.lote_entrada l
                    WHERE l.id_lote_entrada = p_id_lote_entrada) THEN
        RAISE EXCEPTION 'Etiqueta inexistente para a conta corrente de lotes! [id %]', p_id_lote_entrada;
    END IF;
    IF v_tipo IS NULL OR v_tipo NOT IN ('E', 'S') THEN
        RAISE EXCEPTION 'Tipo de lançamento inválido na conta corrente de lotes: "%" (use E ou S)!',
                        coalesce(p_tipo_lancamento, '');
    END IF;
    IF p_sequencial_produto IS NULL THEN
        RAISE EXCEPTION 'Produto não informado no lançamento da conta corrente de lotes!';
    END IF;
    IF p_peso IS NULL THEN
        RAISE EXCEPTION 'Peso não informado no lançamento da conta corrente de lotes!';
    END IF;
    IF coalesce(p_estorno, 0) NOT IN (0, 1) THEN
        RAISE EXCEPTION 'Indicador de estorno inválido na conta corrente de lotes: %!', p_estorno;
    END IF;

    INSERT INTO kapro_pcp.conta_corrente_lote
           (id_lote_entrada, id_lote_saida, id_item_pedido_lote, id_item_lote_devolucao,
            id_item_recepcao_produto, id_pallet, sequencial_produto, codigo_almoxarifado,
            numero_caixa, data_producao, peso, id_documento, tipo_movimento,
            especie_movimento, observacao, tipo_lancamento, estorno)
    VALUES (p_id_lote_entrada, p_id_lote_saida, p_id_item_pedido_lote, p_id_item_lote_devolucao,
            p_id_item_recepcao_produto, p_id_pallet, p_sequencial_produto, p_codigo_almoxarifado,
            nullif(btrim(p_numero_caixa), ''), p_data_producao, p_peso, p_id_documento,
            p_tipo_movimento, nullif(btrim(p_especie_movimento), ''),
            nullif(btrim(p_observacao), ''), v_tipo, coalesce(p_estorno, 0));
END
$$;

------------------------------------------------------------------------------
-- Pallets
------------------------------------------------------------------------------

-- Endereça o pallet: endereço e câmara gravados no pallet.
-- A estação endereça no fechamento, ANTES de marcar o pallet como fechado,
-- por isso um pallet aberto ('I') é aceito; só o desistido ('E') é recusado.
-- O mesmo endereço recebe todos os pallets do item (endereçamento automático
-- por item), por isso um endereço ocupado não é recusa.
-- p_id_camara nulo: vale a câmara do endereço; informada, tem de ser a dele.
CREATE PROCEDURE kapro_pcp.pkg_pallet__alocar_pallet(
    p_id_pallet    numeric,
    p_id_endereco  numeric,
    p_id_camara    numeric)
LANGUAGE plpgsql
AS $$
DECLARE
    v_situacao  varchar(1);
    v_camara    numeric;
BEGIN
    IF p_id_pallet IS NULL THEN
        RAISE EXCEPTION 'Pallet não informado para o endereçamento!';
    END IF;
    SELECT p.situacao INTO v_situacao
      FROM kapro_pcp.pallet p
     WHERE p.id_pallet = p_id_pallet
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Pallet % não encontrado!', p_id_pallet;
    END IF;
    IF v_situacao = 'E' THEN
        RAISE EXCEPTION 'O Pallet % foi descartado e não pode ser endereçado!', p_id_pallet;
    END IF;

    IF p_id_endereco IS NULL THEN
        RAISE EXCEPTION 'Endereço não informado para o Pallet %!', p_id_pallet;
    END IF;
    SELECT e.id_camara INTO v_camara
      FROM kapro_mat.endereco_almoxarifado e
     WHERE e.id_endereco_almoxarifado = p_id_endereco;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Endereço % não cadastrado!', p_id_endereco;
    END IF;
    IF p_id_camara IS NOT NULL AND v_camara IS DISTINCT FROM p_id_camara THEN
        RAISE EXCEPTION 'O endereço % não pertence à câmara %!', p_id_endereco, p_id_camara;
    END IF;

    UPDATE kapro_pcp.pallet p
       SET id_endereco_almoxarifado = p_id_endereco,
           id_camara                = v_camara,
           data_alocacao            = kapro.data_hora_servidor(),
           usuario_alocacao         = session_user
     WHERE p.id_pallet = p_id_pallet;
END
$$;

------------------------------------------------------------------------------
-- Balanças
------------------------------------------------------------------------------

-- Guarda a porta serial em que a estação encontrou a balança.
CREATE PROCEDURE kapro_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(
    p_id_parametro_balanca_item  numeric,
    p_porta                      text)
LANGUAGE plpgsql
AS $$
DECLARE
    v_porta text := nullif(btrim(p_porta), '');
BEGIN
    IF v_porta IS NULL THEN
        RAISE EXCEPTION 'Porta serial não informada para a balança %!',
                        coalesce(p_id_parametro_balanca_item::text, '(não informada)');
    END IF;
    UPDATE kapro_pcp.parametro_balanca_item i
       SET porta = v_porta
     WHERE i.id_parametro_balanca_item = p_id_parametro_balanca_item;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Balança % não encontrada nos parâmetros da estação!',
                        coalesce(p_id_parametro_balanca_item::text, '(não informada)');
    END IF;
END
$$;
