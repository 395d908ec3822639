-- Exclusão de etiquetas de produção.
--
-- Uma etiqueta ou está gravada e impressa, ou foi retirada com o seu motivo.
-- Por isso:
--   * com kapro_pcp.pkg_lote_entrada.v_cancelando_impressao = '1' (a estação
--     liga a variável em volta do DELETE quando a impressão falha), a
--     exclusão é um cancelamento de impressão: a linha inteira vai para
--     KAPRO_PCP.LOTE_ENTRADA_CANCELADO com o motivo de
--     kapro_pcp.pkg_lote_entrada.v_motivo_nao_impressao;
--   * sem a variável, a exclusão é recusada: uma etiqueta impressa só sai da
--     produção pelo estorno (pkg_lote_entrada__estorna_lote_entrada), que
--     guarda motivo, usuário e data e mantém a linha.
-- Uma caixa já expedida nunca é apagada.
-- SECURITY DEFINER: o registro de cancelamento não pode ser gravado nem
-- alterado diretamente pela estação, só por aqui.
CREATE FUNCTION kapro_pcp.lote_entrada_antes_excluir()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_cancelando text := btrim(coalesce(current_setting('kapro_pcp.pkg_lote_entrada.v_cancelando_impressao', true), ''));
    v_motivo     text := nullif(btrim(coalesce(current_setting('kapro_pcp.pkg_lote_entrada.v_motivo_nao_impressao', true), '')), '');
    v_caixa      text := coalesce(OLD.numero_caixa, OLD.id_lote_entrada::text);
BEGIN
    -- A variável é numérica na origem: '1' e '1.0' ligam, o resto não.
    IF v_cancelando !~ '^1(\.0*)?$' THEN
        RAISE EXCEPTION 'A Etiqueta % não pode ser excluída! Para retirá-la da produção utilize o Estorno.', v_caixa;
    END IF;
    IF OLD.expedido = 1 THEN
        RAISE EXCEPTION 'A Etiqueta % já foi Expedida e não pode ter a impressão cancelada!', v_caixa;
    END IF;

    INSERT INTO kapro_pcp.lote_entrada_cancelado
           (id_lote_entrada, numero_caixa, sequencial_produto, peso, id_tabela_pcp,
            id_item_tabela_pcp, id_linha_producao, nome_terminal, data_etiqueta,
            usuario_criacao, motivo, registro)
    VALUES (OLD.id_lote_entrada, OLD.numero_caixa, OLD.sequencial_produto, OLD.peso, OLD.id_tabela_pcp,
            OLD.id_item_tabela_pcp, OLD.id_linha_producao, OLD.nome_terminal, OLD.data_etiqueta,
            OLD.usuario_criacao, left(coalesce(v_motivo, 'Motivo não informado'), 4000), to_jsonb(OLD));
    RETURN OLD;
END
$$;

CREATE TRIGGER lote_entrada_antes_excluir
    BEFORE DELETE ON kapro_pcp.lote_entrada
    FOR EACH ROW EXECUTE FUNCTION kapro_pcp.lote_entrada_antes_excluir();
