-- Correções de etiquetas já impressas: segunda via, estorno e pallets.

SET client_min_messages = warning;

-- Uma segunda via cuja impressão falhou fica registrada, mas não conta no
-- limite de vias da etiqueta (KAPRO_PCP.PARAMETROS.QUANTIDADE_SEGUNDA_VIA).
ALTER TABLE kapro_pcp.segunda_via
    ADD COLUMN IF NOT EXISTS impressa numeric(1) NOT NULL DEFAULT 1
        CONSTRAINT ck_segunda_via_impressa CHECK (impressa IN (0, 1));

-- Os pallets abertos de um item são procurados a cada caixa impressa.
CREATE INDEX IF NOT EXISTS ix_pallet_item_origem
    ON kapro_pcp.pallet (id_item_tabela_pcp, origem, situacao, nome_terminal);
