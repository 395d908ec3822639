-- Pallets da estação de produção (origem 'P').
--
-- Um item paletizado tem no máximo um pallet aberto ('I') por vez: por item,
-- ou por item e terminal quando o item tem PALLET_DISTINTO = 1. Quem abre ou
-- reabre um pallet trava antes a linha do item (ITEM_TABELA_PCP), e assim duas
-- estações que dividem os pallets do item nunca abrem dois ao mesmo tempo.

-- O que o pallet já tem: caixas ('C') ou a soma do peso líquido delas.
CREATE FUNCTION kapro_pcp.pkg_pallet__quantidade_produzida(p_id_pallet numeric, p_unidade text)
RETURNS numeric
LANGUAGE sql STABLE
AS $$
    SELECT CASE WHEN p_unidade = 'C' THEN count(1)::numeric ELSE coalesce(sum(l.peso), 0) END
      FROM kapro_pcp.lote_entrada l
     WHERE l.id_pallet = p_id_pallet
$$;

-- O pallet aberto do item (do terminal, quando o item separa os pallets por
-- terminal); sem nenhum, abre um novo e devolve o seu número.
CREATE FUNCTION kapro_pcp.pkg_pallet__abrir_pallet(
    p_id_item_tabela_pcp   numeric,
    p_nome_terminal        text,
    p_codigo_almoxarifado  numeric,
    p_sequencial_produto   numeric)
RETURNS numeric
LANGUAGE plpgsql
AS $$
DECLARE
    v_item      kapro_pcp.item_tabela_pcp;
    v_id        numeric;
    v_desmontar numeric;
BEGIN
    SELECT * INTO v_item
      FROM kapro_pcp.item_tabela_pcp i
     WHERE i.id_item_tabela_pcp = p_id_item_tabela_pcp
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Item da Ordem de Produção % não encontrado para o Pallet!', p_id_item_tabela_pcp;
    END IF;

    SELECT p.id_pallet INTO v_id
      FROM kapro_pcp.pallet p
     WHERE p.id_item_tabela_pcp = p_id_item_tabela_pcp
       AND p.situacao = 'I'
       AND p.origem = 'P'
       AND (coalesce(v_item.pallet_distinto, 0) <> 1 OR p.nome_terminal = p_nome_terminal)
     ORDER BY p.id_pallet DESC
     LIMIT 1;
    IF FOUND THEN
        RETURN v_id;
    END IF;

    SELECT pa.desmontar_pallet_ler_etq_exp INTO v_desmontar
      FROM kapro_pcp.parametros pa
     WHERE pa.codigo_empresa = v_item.codigo_empresa;

    v_id := nextval('kapro_pcp.sq_pallet');
    INSERT INTO kapro_pcp.pallet
           (id_pallet, sequencial_produto, data_abertura, usuario_abertura, situacao,
            codigo_almoxarifado, codigo_cliente, id_camara, id_ordem_venda, desmontar_automatico,
            id_destino_abate, tipo, tara_pallet, tara_rack, tara_strech, tara_cantoneira,
            id_item_tabela_pcp, origem, nome_terminal)
    VALUES (v_id, p_sequencial_produto, kapro.data_hora_servidor(), btrim(session_user), 'I',
            p_codigo_almoxarifado, NULL, NULL, NULL, v_desmontar,
            NULL, 'N', 0, 0, 0, 0,
            p_id_item_tabela_pcp, 'P', p_nome_terminal);
    RETURN v_id;
END
$$;

-- Reabre o pallet anterior do item. O pallet atual (vazio) é abandonado
-- ('E'), para que o item continue com um só pallet aberto. Recusa um pallet
-- anterior completo, um atual que já tem caixas e um pallet de outro item.
CREATE PROCEDURE kapro_pcp.pkg_pallet__reabrir_pallet(
    p_id_pallet           numeric,
    p_id_pallet_anterior  numeric,
    p_nome_terminal       text)
LANGUAGE plpgsql
AS $$
DECLARE
    v_anterior  kapro_pcp.pallet;
    v_atual     kapro_pcp.pallet;
    v_item      kapro_pcp.item_tabela_pcp;
    v_outro     numeric;
BEGIN
    SELECT * INTO v_anterior FROM kapro_pcp.pallet p WHERE p.id_pallet = p_id_pallet_anterior;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Pallet % não encontrado!', p_id_pallet_anterior;
    END IF;
    SELECT * INTO v_item
      FROM kapro_pcp.item_tabela_pcp i
     WHERE i.id_item_tabela_pcp = v_anterior.id_item_tabela_pcp
       FOR UPDATE;
    SELECT * INTO v_anterior FROM kapro_pcp.pallet p WHERE p.id_pallet = p_id_pallet_anterior FOR UPDATE;

    IF v_anterior.situacao = 'E' THEN
        RAISE EXCEPTION 'O Pallet % foi descartado e não pode ser reaberto!', p_id_pallet_anterior;
    END IF;
    IF kapro_pcp.pkg_pallet__quantidade_produzida(p_id_pallet_anterior, v_item.unidade_produzida_pallet)
           >= coalesce(v_item.quantidade_produzida_pallet, 0) THEN
        RAISE EXCEPTION 'O Pallet % está completo e não pode ser reaberto!', p_id_pallet_anterior;
    END IF;

    IF p_id_pallet IS NOT NULL AND p_id_pallet <> p_id_pallet_anterior THEN
        SELECT * INTO v_atual FROM kapro_pcp.pallet p WHERE p.id_pallet = p_id_pallet FOR UPDATE;
        IF FOUND THEN
            IF v_atual.id_item_tabela_pcp IS DISTINCT FROM v_anterior.id_item_tabela_pcp THEN
                RAISE EXCEPTION 'Os Pallets % e % são de itens diferentes!', p_id_pallet, p_id_pallet_anterior;
            END IF;
            IF EXISTS (SELECT 1 FROM kapro_pcp.lote_entrada l WHERE l.id_pallet = p_id_pallet) THEN
                RAISE EXCEPTION 'O Pallet % já possui caixas; o Pallet % não pode ser reaberto!',
                                p_id_pallet, p_id_pallet_anterior;
            END IF;
            UPDATE kapro_pcp.pallet SET situacao = 'E' WHERE id_pallet = p_id_pallet;
        END IF;
    END IF;

    SELECT p.id_pallet INTO v_outro
      FROM kapro_pcp.pallet p
     WHERE p.id_item_tabela_pcp = v_anterior.id_item_tabela_pcp
       AND p.situacao = 'I'
       AND p.origem = 'P'
       AND p.id_pallet <> p_id_pallet_anterior
       AND (coalesce(v_item.pallet_distinto, 0) <> 1 OR p.nome_terminal = p_nome_terminal)
     LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'O Pallet % já está aberto para este item; o Pallet % não pode ser reaberto!',
                        v_outro, p_id_pallet_anterior;
    END IF;

    UPDATE kapro_pcp.pallet SET situacao = 'I' WHERE id_pallet = p_id_pallet_anterior;
END
$$;
