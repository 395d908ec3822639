-- Peso bruto de produto e registro de uso de layout.

-- Peso bruto de uma caixa do produto:
--   peso líquido
--   + peças   x embalagem individual do produto
--   + volumes x (embalagem coletiva do produto + embalagem externa)
-- A embalagem externa é p_tara quando maior que zero (tara da ordem de
-- produção), senão o peso da embalagem cadastrada no produto.
-- Com peso líquido 0 o resultado é a tara da caixa, que é como a consulta de
-- tara da estação o usa: (produto, 0, peças, 1, tara do item) e
-- (produto, 0, peças, 1, 0). Nulos contam como 0; produto inexistente: nulo.
CREATE FUNCTION kapro_ven.peso_bruto_produto(
    p_sequencial_produto  numeric,
    p_peso_liquido        numeric,
    p_quantidade_pecas    numeric,
    p_quantidade_volumes  numeric,
    p_tara                numeric)
RETURNS numeric
LANGUAGE sql
STABLE
AS $$
    SELECT round(coalesce(p_peso_liquido, 0)
                 + coalesce(p_quantidade_pecas, 0) * coalesce(p.embalagem_individual, 0)
                 + coalesce(p_quantidade_volumes, 0)
                   * (coalesce(p.embalagem_coletiva, 0)
                      + CASE WHEN coalesce(p_tara, 0) > 0 THEN p_tara
                             ELSE coalesce(e.peso, 0) END),
                 3)
      FROM kapro_ven.produto p
      LEFT JOIN kapro_ven.embalagem e ON e.id_embalagem = p.id_embalagem
     WHERE p.sequencial_produto = p_sequencial_produto
$$;

-- Registra que o layout foi usado agora. É chamada depois que a etiqueta já
-- foi para a impressora: um layout que não existe mais não tem o que
-- registrar e não deve virar erro na tela do operador.
CREATE PROCEDURE kapro_ven.pkg_layout_exp__setar_data_utilizacao(p_id_layout_exp numeric)
LANGUAGE plpgsql
AS $$
BEGIN
    UPDATE kapro_ven.layout_exp l
       SET data_utilizacao = kapro.data_hora_servidor()
     WHERE l.id_layout_exp = p_id_layout_exp;
END
$$;
