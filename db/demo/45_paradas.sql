-- Categorias e motivos de parada da planta de demonstração.
INSERT INTO kapro_pcp.categoria_parada (id_categoria_parada, descricao) VALUES
    (1, 'Manutenção'), (2, 'Falta de Matéria-Prima'), (3, 'Limpeza'), (4, 'Intervalo');

INSERT INTO kapro_pcp.categoria_parada_motivo (id_categoria_parada_motivo, descricao, id_categoria_parada) VALUES
    (11, 'Quebra da Esteira', 1), (12, 'Troca de Faca', 1), (13, 'Balança com Defeito', 1),
    (21, 'Aguardando Carcaças', 2), (22, 'Aguardando Embalagens', 2),
    (31, 'Higienização da Linha', 3),
    (41, 'Almoço', 4), (42, 'Troca de Turno', 4);
