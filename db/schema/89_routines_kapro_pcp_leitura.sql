-- Guarda da base para as etiquetas internas: uma etiqueta que já entrou numa
-- caixa não passa para outra (duas estações que leram a mesma etiqueta ao
-- mesmo tempo: a segunda caixa é recusada e desfeita). Soltar a etiqueta
-- (estorno: ID_LOTE_ENTRADA nulo) continua livre.

CREATE OR REPLACE FUNCTION kapro_pcp.etiqueta_interna_antes_alterar()
RETURNS trigger
LANGUAGE plpgsql
AS $$
BEGIN
    IF OLD.id_lote_entrada IS NOT NULL AND NEW.id_lote_entrada IS NOT NULL
       AND NEW.id_lote_entrada <> OLD.id_lote_entrada THEN
        RAISE EXCEPTION 'Etiqueta interna % já foi lida em outra caixa.', OLD.codigo_barra
            USING ERRCODE = 'P0001';
    END IF;
    RETURN NEW;
END;
$$;

SET client_min_messages = warning;
DROP TRIGGER IF EXISTS tg_etiqueta_interna_antes_alterar ON kapro_pcp.etiqueta_interna;
CREATE TRIGGER tg_etiqueta_interna_antes_alterar
    BEFORE UPDATE OF id_lote_entrada ON kapro_pcp.etiqueta_interna
    FOR EACH ROW EXECUTE FUNCTION kapro_pcp.etiqueta_interna_antes_alterar();
