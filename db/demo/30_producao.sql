-- Linhas de produção com seus usuários e etapas, estações de pesagem e
-- ordens de produção.
--
--   linha                          empresa tipo etapas ordem ativa (período 'A' aberto)
--   1 Desossa Bovina                  1     D    não   1001
--   2 Embutidos                       1     E    sim   1003 (1002 ainda não iniciada)
--   3 Tendal Carne com Osso           1     T    não   1004
--   4 Miúdos                          1     M    não   nenhuma: a estação recusa a linha
--   5 Industrializados                1     I    não   nenhuma
--   6 Desossa Bovina - Lajeado        2     D    não   2001 (empresa produz por local)
--
--   usuário     direitos   linhas
--   OPERADOR    D T E      1 2 3 6
--   SUPERVISOR  todos      todas
--   SEMDIREITO  nenhum     1 2 3 (não vê nenhuma)
--   SEMESTORNO  D          1 3 (vê só a 1)

INSERT INTO kapro_pcp.linha_producao
       (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa,
        codigo_almoxarifado_producao, codigo_fabrica, permite_selecionar_op,
        informar_qtde_pecas, possui_etapas_producao)
VALUES (1, 1, 'Desossa Bovina',           'D', 1, 10, '001', 1, 1, 0),
       (2, 1, 'Embutidos',                'E', 1, 20, '001', 0, 0, 1),
       (3, 1, 'Tendal Carne com Osso',    'T', 1, 30, '001', 0, 1, 0),
       (4, 1, 'Miúdos',                   'M', 1, 40, '001', 0, 0, 0),
       (5, 1, 'Industrializados',         'I', 1, 50, '001', 0, 0, 0),
       (6, 2, 'Desossa Bovina - Lajeado', 'D', 1, 10, '002', 1, 1, 0);

INSERT INTO kapro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES
    (1, 'OPERADOR'), (2, 'OPERADOR'), (3, 'OPERADOR'), (6, 'OPERADOR'),
    (1, 'SUPERVISOR'), (2, 'SUPERVISOR'), (3, 'SUPERVISOR'), (4, 'SUPERVISOR'),
    (5, 'SUPERVISOR'), (6, 'SUPERVISOR'),
    (1, 'SEMDIREITO'), (2, 'SEMDIREITO'), (3, 'SEMDIREITO'),
    (1, 'SEMESTORNO'), (3, 'SEMESTORNO');

-- Etapas dos embutidos. A estação oferece só as de saída manual
-- (Embutimento e Embalagem), na ordem da sequência.
INSERT INTO kapro_pcp.linha_producao_processo
       (id_linha_producao_processo, id_linha_producao, id_processo, sequencia,
        pesagem_entrada, pesagem_saida, agrupar, imprimir_etiqueta, codigo_almoxarifado)
VALUES (21, 2, 4, 4, 'M', 'M', 'EMB', 1, 20),   -- Embalagem
       (22, 2, 1, 1, 'A', 'A', NULL,  0, 20),   -- Moagem
       (23, 2, 2, 2, 'A', 'M', 'EMB', 1, 20),   -- Embutimento
       (24, 2, 3, 3, 'M', 'A', NULL,  0, 20);   -- Cozimento

-- Estação da desossa com uma balança serial.
INSERT INTO kapro_pcp.parametro_balanca
       (id_parametro_balanca, estacao, codigo_empresa, nome_alias, porta_impressora_1,
        resolucao_impressora_zebra, balanca, bits_segundos, bits_dados, bits_parada,
        paridade, controle_fluxo, porta, tipo_leitor, terminal_sem_porta_serial)
VALUES (1, 'DESOSSA01', 1, 'Desossa - saída 1', 'LPT1',
        '1', 'TOLEDO', 9600, 8, 1,
        'NENHUM', 'NENHUM', 'COM1', 'S', 0);

INSERT INTO kapro_pcp.parametro_balanca_item
       (id_parametro_balanca_item, id_parametro_balanca, id_balanca, descricao_balanca,
        padrao, porta, comunicacao, detectar_porta_serial, protocolo_captura_peso)
VALUES (1, 1, 1, 'Balança de plataforma 300 kg', 1, 'COM1', 'S', 1, 0);

-- Estação de demonstração: balança padrão na serial, uma segunda balança em rede
-- (simulador em 127.0.0.1:9761) e a impressora padrão do sistema. Quadro genérico:
-- STX, caractere de estabilidade ('E' estável, 'I' oscilando), peso em 6 dígitos
-- com 3 decimais, ETX; as posições contam a partir do STX, como o pacote chega.
INSERT INTO kapro_pcp.parametro_balanca
       (id_parametro_balanca, estacao, codigo_empresa, nome_alias, porta_impressora_1,
        resolucao_impressora_zebra, balanca, bits_segundos, bits_dados, bits_parada,
        paridade, controle_fluxo, porta, inicio_string, fim_string, caracter_estab,
        caracter_zerada, posicoes_estab, posicoes_peso, tamanho_string, numero_decimais,
        utiliza_estabilizacao_balanca, quantidade_verificacao_peso, sleep,
        terminal_sem_porta_serial, usa_spool_impressao_etiqueta, utiliza_estabilizacao_balancao)
VALUES (2, 'BALANCA-DEMO', 1, 'Estação de demonstração', 'TSPRN',
        '1', 'TOLEDO', 9600, 8, 1,
        'NENHUM', 'NENHUM', 'COM1', 2, 3, 'E',
        'I', 2, 3, 6, 3,
        1, 3, 0,
        0, 0, 1);

INSERT INTO kapro_pcp.parametro_balanca_item
       (id_parametro_balanca_item, id_parametro_balanca, id_balanca, descricao_balanca,
        padrao, porta, comunicacao, ip, ip_porta, detectar_porta_serial, protocolo_captura_peso,
        tamanho_string)
VALUES (21, 2, 1, 'Balança de plataforma (serial)', 1, 'COM1', 'S', NULL, NULL, 0, 0, NULL),
       (22, 2, 3, 'Balança de mesa (rede)',         0, NULL,   'I', '127.0.0.1', 9761, 0, 0, 7);

-- A estação de demonstração é o terminal de saída do embutimento, para a
-- linguiça toscana.
INSERT INTO kapro_pcp.linha_producao_proc_terminal
       (id_linha_producao_proc_term, id_linha_producao_processo, id_parametro_balanca, tipo)
VALUES (1, 23, 2, 'S');

INSERT INTO kapro_pcp.linha_proc_terminal_produto
       (id_linha_proc_terminal_produto, id_linha_producao_proc_term, sequencial_produto)
VALUES (1, 1, 3);

-- Ordem de produção da desossa, programada para o dia da carga.
INSERT INTO kapro_pcp.tabela_pcp
       (id_tabela_pcp, codigo_empresa, id_linha_producao, situacao, prioridade,
        data_programacao, descricao, operacao, origem, lote_abate_etiqueta)
VALUES (1001, 1, 1, 'A', 1,
        date_trunc('day', kapro.data_hora_servidor()), 'Desossa traseiro - picanha e contrafilé',
        'P', 'D', 0);

INSERT INTO kapro_pcp.item_tabela_pcp
       (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao, prioridade_producao,
        quantidade_produzir, quantidade_produzida, tolerancia, id_layout_exp,
        id_layout_etiqueta_pallet, imprime_etiqueta_pallet, quantidade_produzida_pallet,
        unidade_produzida_pallet, enderecar_automaticamente, id_endereco_almoxarifado,
        pallet_distinto, tara_ordem_producao, tipo_unidade_medida, codigo_empresa)
VALUES (10011, 1001, 1, 'A', 1,
        1800.000, 0, 5, 1,
        2, 1, 40,
        'C', 1, 1,
        0, 0, 'P', 1),
       (10012, 1001, 2, 'A', 2,
        100, 0, 0, 1,
        NULL, 0, NULL,
        NULL, 0, NULL,
        0, 0, 'U', 1);

-- Ordem iniciada há duas horas, em andamento.
INSERT INTO kapro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, usuario)
VALUES (1001, 'A', kapro.data_hora_servidor() - interval '2 hours', 'SUPERVISOR');

-- Ordem dos embutidos, ainda não iniciada pelo controle de produção.
INSERT INTO kapro_pcp.tabela_pcp
       (id_tabela_pcp, codigo_empresa, id_linha_producao, situacao, prioridade,
        data_programacao, descricao, operacao, origem, lote_abate_etiqueta)
VALUES (1002, 1, 2, 'A', 1,
        date_trunc('day', kapro.data_hora_servidor()), 'Linguiça toscana - lote do dia',
        'P', 'E', 0);

INSERT INTO kapro_pcp.item_tabela_pcp
       (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao, prioridade_producao,
        quantidade_produzir, quantidade_produzida, id_layout_exp, imprime_etiqueta_pallet,
        tipo_unidade_medida, codigo_empresa)
VALUES (10021, 1002, 3, 'A', 1, 500, 0, 1, 0, 'U', 1);

-- Ordem dos embutidos em andamento: a linguiça sai do embutimento e da
-- embalagem.
INSERT INTO kapro_pcp.tabela_pcp
       (id_tabela_pcp, codigo_empresa, id_linha_producao, situacao, prioridade,
        data_programacao, descricao, operacao, origem, lote_abate_etiqueta)
VALUES (1003, 1, 2, 'A', 2,
        date_trunc('day', kapro.data_hora_servidor()), 'Linguiça toscana - produção contínua',
        'P', 'E', 0);

INSERT INTO kapro_pcp.item_tabela_pcp
       (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao, prioridade_producao,
        id_processo, quantidade_produzir, quantidade_produzida, id_layout_exp, imprime_etiqueta_pallet,
        tipo_unidade_medida, codigo_empresa)
VALUES (10031, 1003, 3, 'A', 1, 2, 300, 0, 1, 0, 'U', 1),
       (10032, 1003, 3, 'A', 2, 4, 300, 0, 1, 0, 'U', 1);

INSERT INTO kapro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, usuario)
VALUES (1003, 'A', kapro.data_hora_servidor() - interval '1 hour', 'SUPERVISOR');

-- Ordem do tendal em andamento.
INSERT INTO kapro_pcp.tabela_pcp
       (id_tabela_pcp, codigo_empresa, id_linha_producao, situacao, prioridade,
        data_programacao, descricao, operacao, origem, lote_abate_etiqueta)
VALUES (1004, 1, 3, 'A', 1,
        date_trunc('day', kapro.data_hora_servidor()), 'Traseiro com osso - expedição',
        'P', 'T', 0);

INSERT INTO kapro_pcp.item_tabela_pcp
       (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao, prioridade_producao,
        quantidade_produzir, quantidade_produzida, id_layout_exp, imprime_etiqueta_pallet,
        tipo_unidade_medida, codigo_empresa)
VALUES (10041, 1004, 4, 'A', 1, 40, 0, 1, 0, 'U', 1);

INSERT INTO kapro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, usuario)
VALUES (1004, 'A', kapro.data_hora_servidor() - interval '3 hours', 'SUPERVISOR');

-- Ordem da desossa da filial em andamento.
INSERT INTO kapro_pcp.tabela_pcp
       (id_tabela_pcp, codigo_empresa, id_linha_producao, situacao, prioridade,
        data_programacao, descricao, operacao, origem, lote_abate_etiqueta)
VALUES (2001, 2, 6, 'A', 1,
        date_trunc('day', kapro.data_hora_servidor()), 'Desossa traseiro - filial',
        'P', 'D', 0);

INSERT INTO kapro_pcp.item_tabela_pcp
       (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao, prioridade_producao,
        quantidade_produzir, quantidade_produzida, tolerancia, id_layout_exp, imprime_etiqueta_pallet,
        tipo_unidade_medida, codigo_empresa)
VALUES (20011, 2001, 1, 'A', 1, 900.000, 0, 5, 1, 0, 'P', 2);

INSERT INTO kapro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, usuario)
VALUES (2001, 'A', kapro.data_hora_servidor() - interval '2 hours', 'SUPERVISOR');
