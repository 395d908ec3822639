-- A estação só lê o caminho da desossa: quem o escreve é o abate e o planejamento.
REVOKE INSERT, UPDATE, DELETE
    ON kapro_pcp.saida_producao_processos, kapro_pcp.ficha_tecnica_item
  FROM kapro_user;
